#include "run/options.h"

#include <getopt.h>

namespace ferrow {

namespace {

// The values getopt_long gives for the options without a short form.
constexpr int kCheckOption = 256;
constexpr int kStatusOption = 257;
constexpr int kRetryOption = 258;

constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"check", no_argument, nullptr, kCheckOption},
    {"verbose", no_argument, nullptr, 'v'},
    {"status", no_argument, nullptr, kStatusOption},
    {"retry", no_argument, nullptr, kRetryOption},
    {"dry-run", no_argument, nullptr, 'n'},
    {nullptr, 0, nullptr, 0},
};

// The leading colon tells a missing argument from an unknown option.
constexpr char kShortOptions[] = ":hVvnC:";

// Why getopt_long refused an option; element is the argument it was in.
std::string Refusal(const std::string& element) {
  // A long option it does not know.
  if (optopt == 0)
    return "unknown option " + element.substr(0, element.find('='));
  // A known long option given a value, as in --check=yes.
  if (optopt == 'h' || optopt == 'V' || optopt == 'v' || optopt == 'n' ||
      optopt == kCheckOption || optopt == kStatusOption ||
      optopt == kRetryOption) {
    return "option " + element.substr(0, element.find('=')) + " takes no value";
  }
  // A short option, perhaps among others in one argument such as -hx.
  return "unknown option -" + std::string(1, static_cast<char>(optopt));
}

}  // namespace

ProgramOptions ParseOptions(int argc, char* argv[]) {
  ProgramOptions options;
  bool help = false;
  bool version = false;
  bool check = false;
  bool status = false;
  bool retry = false;
  // The parser keeps its place in the C library; 0 starts it afresh, and it
  // prints nothing of its own.
  optind = 0;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, kShortOptions, kLongOptions,
                               nullptr)) != -1;) {
    switch (c) {
      case 'h':
        help = true;
        break;
      case 'V':
        version = true;
        break;
      case kCheckOption:
        check = true;
        break;
      case 'v':
        options.verbose = true;
        break;
      case kStatusOption:
        status = true;
        break;
      case kRetryOption:
        retry = true;
        break;
      case 'n':
        options.dryRun = true;
        break;
      case 'C':
        options.directories.emplace_back(optarg);
        break;
      case ':':
        if (options.error.empty())
          options.error = "option -C needs a directory";
        break;
      default:
        if (options.error.empty()) options.error = Refusal(argv[optind - 1]);
        break;
    }
  }
  // No option takes an argument of its own after it: one that is left over
  // is refused even beside --help.
  const bool leftOver = options.error.empty() && optind < argc;
  if (leftOver) {
    options.error = "unexpected argument " + std::string(argv[optind]);
  }
  if (help && !leftOver) {
    options.action = ProgramAction::kHelp;
  } else if (!options.error.empty()) {
    options.action = ProgramAction::kUsageError;
  } else if (version) {
    options.action = ProgramAction::kVersion;
  } else if (check) {
    options.action = ProgramAction::kCheck;
  } else if (status) {
    options.action = ProgramAction::kStatus;
  } else if (retry) {
    options.action = ProgramAction::kRetry;
  }
  return options;
}

namespace {

constexpr char kUsageLine[] =
    "ferrow [-C DIR] [-v] [-n | --check | --status | --retry]";

}  // namespace

std::string RefusalText(const std::string& error) {
  return "ferrow: " + error + "\nferrow: usage: " + kUsageLine +
         "\nferrow: Try 'ferrow --help'.\n";
}

std::string UsageText() {
  return std::string("Usage: ") + kUsageLine +
         "\n"
         "       ferrow -h | --help\n"
         "       ferrow -V | --version\n"
         "\n"
         "Takes every ticket waiting in the inbound directory that ferrow.cfg\n"
         "names, places its file in its area from ferrow.bbs and leaves the\n"
         "listings, fermsg.bat, the message and its reply packet, the\n"
         "bulletin, the activity log and the scan list behind. Both files are\n"
         "read from the directory it starts in.\n"
         "\n"
         "  -C DIR         change into DIR first, as if started there\n"
         "      --check    check ferrow.cfg and ferrow.bbs: report every\n"
         "                 problem a run would meet, one a line; change\n"
         "                 nothing (exit 0 when there is none, 1 otherwise)\n"
         "  -n, --dry-run  make the whole run in memory: change nothing on\n"
         "                 the disk, run no packer; then say what became of\n"
         "                 each ticket and which files the run would write\n"
         "      --status   show what waits: tickets without their files,\n"
         "                 set-aside tickets and why, a stopped run's files,\n"
         "                 kept reply packets, the last stop; change nothing\n"
         "                 (exit 0 when nothing needs the sysop, 1 otherwise)\n"
         "      --retry    put set-aside tickets back under their ticket\n"
         "                 names, so that the next run tries them again\n"
         "  -v, --verbose  also tell each file placed or replaced, and end\n"
         "                 with the run's totals, on the standard error\n"
         "  -h, --help     show this text\n"
         "  -V, --version  show the version\n"
         "\n"
         "Drive letters stand for the host directories in FERROW_DRIVE_<L>\n"
         "(C: is / unless FERROW_DRIVE_C is set).\n"
         "\n"
         "Exit status: 0 done or nothing to do, 1 fatal stop, 2 bad command\n"
         "line, 3 no reply packet made, 75 another run is active in this\n"
         "directory, 255 emergency stop.\n";
}

// The build gives the version and the copyright holder.
std::string VersionText() {
  return "ferrow " FERROW_VERSION "\nCopyright (C) " FERROW_COPYRIGHT "\n";
}

}  // namespace ferrow
