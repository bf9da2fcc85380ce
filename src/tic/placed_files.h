// PlacedFiles: the files a run has placed, its own and those its journal's
// records name, so that a second ticket for one of them is known for a
// duplicate, and a ticket left by a stopped run that placed its file is
// known for finished.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tic/run_journal.h"
#include "tic/tic_record.h"

namespace ferrow {

class PlacedFiles {
 public:
  // A file placed under the ticket's file name.
  void AddFile(const FixedField& fileName);
  // True when a file of that name, in any case, has been placed.
  bool HasFile(const FixedField& fileName) const;
  // A journal record's file, placed by a run that may have stopped before
  // deleting its ticket.
  void AddRecord(const JournalRecord& record);
  // The name a journal record placed the ticket's file under, when a record
  // names the ticket (its name in any case, its file name and description);
  // null when none does.
  const std::string* PlacedByRecord(std::string_view ticketName,
                                    const TicRecord& tic) const;
  // The ticket of a record has its activity-log lines: a stopped run wrote
  // them, or the journal gave them to this run's log.
  void MarkLogged(std::string_view ticketName);
  // True when MarkLogged said so of the ticket (its name in any case).
  bool LoggedByRecord(std::string_view ticketName) const;

 private:
  struct Placed {
    std::string fileName;
    std::string description;
    std::string placedName;
    bool logged = false;
  };
  // The placed files' names, folded, as 64-bit hashes: sorted, and the
  // latest ones unsorted until they are many enough to merge in, so that a
  // million files cost 8 MB. Two names of one hash are one in 2^64.
  std::vector<std::uint64_t> sorted_;
  std::vector<std::uint64_t> recent_;
  // By the ticket's name, upper case.
  std::unordered_map<std::string, Placed> tickets_;
};

}  // namespace ferrow
