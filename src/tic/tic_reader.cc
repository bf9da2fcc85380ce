#include "tic/tic_reader.h"

#include <string>
#include <string_view>

#include "text/text_ops.h"

namespace ferrow {

namespace {

constexpr long kValueColumn = 6;

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

FixedField* FieldForLine(const std::string& line, TicRecord& record) {
  const std::string_view word =
      std::string_view(line).substr(0, line.find_first_of(" \t"));
  if (SameWord(word, "Area")) return &record.areaTag;
  if (SameWord(word, "File")) return &record.fileName;
  if (SameWord(word, "Desc")) return &record.description;
  return nullptr;
}

}  // namespace

void ReadTicket(Channels& channels, TicRecord& record) {
  record = TicRecord{};
  TextChannel& ticket = channels.At(kConfigChannel);
  while (!ticket.AtEnd()) {
    const std::string line = ticket.ReadLine();
    if (FixedField* field = FieldForLine(line, record)) {
      field->Store(
          MidPart(line, kValueColumn, static_cast<long>(field->width())));
    }
  }
  channels.Close(kConfigChannel);
}

}  // namespace ferrow
