/*
 * Builds the tree that end-to-end tests start from and runs the program in it. WriteStandardSetup
 * comes before RunFerrow, with WriteTicket between them for each ticket.
 */
#include "testing/ferrow_run.h"

#include <gtest/gtest.h>

namespace ferrow {

FerrowResult RunFerrow(const TempTree& tree, const FerrowOptions& options) {
  return RunFerrowWith(tree, {}, options);
}

void WriteStandardSetup(const TempTree& tree, const std::string& extraSettings,
                        const std::string& extraAreas) {
  // sh -c hands the first argument after its script over as $0, so the packet to make is $0 and
  // the message $1.
  tree.Write("FERROW/ferrow.cfg",
             "BBSID=MYBBS\r\n"
             "UPLOADER=Sysop\r\n"
             "INBOUND=C:\\IN\r\n"
             "QWKDIR=C:\\QWK\\\r\n"
             "WCDIR=C:\\WILDCAT\r\n"
             "REPORT=TICKS.LOG\r\n"
             "PACKER=sh -c 'cp \"$1\" \"$0\"'\r\n" +
                 extraSettings);
  // The fixed text ends in CR LF, so extraAreas starts on a line of its own.
  tree.Write("FERROW/ferrow.bbs",
             "Area 1=UTILS\r\n"
             "Comment 1=Utilities\r\n"
             "Path 1=C:\\FILES\\UTIL\\\r\n"
             "File Area 1=12\r\n"
             "Area 2=GAMES\r\n"
             "Comment 2=Games\r\n"
             "Path 2=C:\\FILES\\GAMES\\\r\n"
             "File Area 2=14\r\n" +
                 extraAreas);
  // These are the directories that INBOUND, QWKDIR and the two Path lines name.
  tree.MakeDirectory("IN");
  tree.MakeDirectory("QWK");
  tree.MakeDirectory("FILES/UTIL");
  tree.MakeDirectory("FILES/GAMES");
}

void WriteTicket(const TempTree& tree, const std::string& ticketName,
                 const std::string& area, const std::string& file,
                 const std::string& description) {
  tree.Write("IN/" + ticketName, "Area " + area + "\r\nFile " + file +
                                     "\r\nDesc " + description + "\r\n");
}

}  // namespace ferrow
