// KeptListings: the area listings a run keeps open between their lines.
// Channel 2 serves one listing for one line; closing it here writes its bytes
// to the file and keeps the file open, so the next line for the same listing
// needs no new open and its end is not searched again while nobody else has
// changed the file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "channels/channels.h"

namespace ferrow {

class KeptListings {
 public:
  explicit KeptListings(Channels& channels) : channels_(channels) {}
  // Lets go of the kept files; their bytes are in them already.
  ~KeptListings() = default;
  KeptListings(const KeptListings&) = delete;
  KeptListings& operator=(const KeptListings&) = delete;

  // Opens the listing as channel 2 for appending: the kept file when it is
  // still the file as this run left it, otherwise afresh. Raises what
  // Channels::OpenAppend raises.
  SharedAppend& Open(std::string_view name);
  SharedAppend& Open(const DosPath& listing);
  // After line was written on channel 2, which has nothing pending: true
  // when the listing's name still names the file it went to. When another
  // program has put another file in its place meanwhile (written a new file
  // and renamed it over the old one), the old file is let go and channel 2
  // opens the file that stands there now, which gets the line unless it
  // holds it already, so that the listing has it once: false. Raises the
  // errors of looking, reading, opening and writing.
  bool Confirm(std::string_view line);
  // The listing open on channel 2. Raises 52 when none is.
  SharedAppend& OnChannel() { return channels_.Appending(kListingChannel); }
  // Writes channel 2 out and keeps its file open; nothing when it is not
  // open. Raises 61 (the channel is then closed), 57.
  void Close();
  // Closes channel 2 and every kept file. Every file is closed; the first
  // failure is raised after that.
  void CloseAll();

 private:
  Channels& channels_;
  // Listings closed on channel 2 whose files stay open, by host path; an
  // empty entry is a listing on channel 2 now or one whose file was closed.
  std::unordered_map<std::string, std::unique_ptr<SharedAppend>> kept_;
  // The DOS name the listing on channel 2 was opened by.
  std::string onChannel_;
};

}  // namespace ferrow
