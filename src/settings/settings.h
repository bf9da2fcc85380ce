// Settings: the fifteen values of ferrow.cfg, each a fixed-width field named
// after its key.
#pragma once

#include "text/fixed_field.h"

namespace ferrow {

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
};

}  // namespace ferrow
