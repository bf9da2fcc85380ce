// ForeignWriter: another program writing into files the run writes too, as a
// child process of the test: it appends numbered pieces to its files in
// turn, one write each, until it is stopped, for a minute at most.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testing/stoppable_child.h"

namespace ferrow {

class ForeignWriter {
 public:
  // What the writer appends as its nth piece to its fileth file.
  using Piece = std::function<std::string(std::size_t file, long n)>;

  // Starts appending to the files (host paths, made when missing), one
  // piece to each in turn and then a pause of pauseMicroseconds.
  ForeignWriter(std::vector<std::string> paths, Piece piece,
                int pauseMicroseconds);

  // Stops the writer after its current piece and gives how many pieces it
  // wrote to each file whole; empty when it could not report.
  std::vector<long> Stop();

 private:
  std::size_t files_;
  StoppableChild child_;
};

}  // namespace ferrow
