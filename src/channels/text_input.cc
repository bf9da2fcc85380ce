/*
 * Lets reads and end tests through to the line reader only while the input owns its file.
 */
#include "channels/text_input.h"

#include <utility>

#include "text/run_error.h"

namespace ferrow {

// hostPath_ is read through file_, which is declared first and so already set; file must not be
// null.
TextInput::TextInput(std::unique_ptr<HostFile> file)
    : file_(std::move(file)), hostPath_(file_->hostPath()) {}

void TextInput::RequireOpen() const {
  if (!IsOpen()) throw RunError(kBadFileNumber);
}

std::string TextInput::ReadLine() {
  RequireOpen();
  return reader_.ReadLine(*file_);
}

void TextInput::ReadLine(std::string& line) {
  RequireOpen();
  reader_.ReadLine(*file_, line);
}

bool TextInput::AtEnd() {
  RequireOpen();
  return reader_.AtEnd(*file_);
}

void TextInput::Close() {
  if (!IsOpen()) return;
  // Moving the file out first leaves the input closed even when closing raises.
  std::unique_ptr<HostFile> closing = std::move(file_);
  closing->Close();
}

}  // namespace ferrow
