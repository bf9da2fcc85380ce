// Settings: the fifteen values of ferrow.cfg, each a fixed-width field named
// after its key, with the length each value was given.
#pragma once

#include "text/fixed_field.h"

namespace ferrow {

// The length of each key's value as written on the key's last line: from the
// column after "=", trailing blanks dropped and leading blanks counted, before
// it is cut to the field and whether or not a default then replaces it. 0 for
// a key that is not given.
struct GivenLengths {
  long BBSID = 0;
  long UPLOADER = 0;
  long REPLY = 0;
  long SUBJECT = 0;
  long CONF = 0;
  long HEADER = 0;
  long CLOSER = 0;
  long TAGLINE = 0;
  long PACKER = 0;
  long INBOUND = 0;
  long QWKDIR = 0;
  long WCDIR = 0;
  long SCANLIST = 0;
  long REPORT = 0;
  long BULL = 0;
};

struct Settings {
  FixedField BBSID{8};
  FixedField UPLOADER{30};
  FixedField REPLY{25};
  FixedField SUBJECT{30};
  FixedField CONF{3};
  FixedField HEADER{60};
  FixedField CLOSER{60};
  FixedField TAGLINE{60};
  FixedField PACKER{60};
  FixedField INBOUND{30};
  FixedField QWKDIR{30};
  FixedField WCDIR{30};
  FixedField SCANLIST{30};
  FixedField REPORT{30};
  FixedField BULL{30};
  GivenLengths given;
};

}  // namespace ferrow
