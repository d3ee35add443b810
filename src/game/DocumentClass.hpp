#pragma once
// The application object as a document class: what the shell would create by
// name for an application class without a static main (never the case here).
#include <string>

#include "game/Main.hpp"

class DocumentClass : public Main {
  RT_CLASS
 public:
  explicit DocumentClass(Key key, int width = 0, int height = 0, const std::string& scaleMode = "noscale");

  plinth::display::Stage* get_stage() const;
};
