// Settings: the values of ferrow.cfg, each a fixed-width field named
// after its key that also keeps the length its value was written in.
#pragma once

#include "settings/key_field.h"

namespace ferrow {

struct Settings {
  KeyField BBSID{8};
  KeyField UPLOADER{30};
  KeyField REPLY{25};
  KeyField SUBJECT{30};
  KeyField CONF{3};
  KeyField HEADER{60};
  KeyField CLOSER{60};
  KeyField TAGLINE{60};
  KeyField PACKER{60};
  KeyField INBOUND{30};
  KeyField QWKDIR{30};
  KeyField WCDIR{30};
  KeyField SCANLIST{30};
  KeyField REPORT{30};
  KeyField BULL{30};
  // This system's addresses, and the links whose tickets a run takes, each
  // an address and perhaps a password.
  KeyField ADDRESS{60};
  KeyField LINK1{60};
  KeyField LINK2{60};
  KeyField LINK3{60};
  KeyField LINK4{60};
  KeyField LINK5{60};
  KeyField LINK6{60};
  KeyField LINK7{60};
  KeyField LINK8{60};
  KeyField LINK9{60};
  // The days a ticket waits for its file before it is set aside; blank
  // waits for ever.
  KeyField WAITDAYS{4};
};

}  // namespace ferrow
