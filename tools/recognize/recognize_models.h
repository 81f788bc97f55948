#pragma once

// The model files the recogniser tool loads from a device folder: the shape
// tables and sample tables are required, the lexicon files optional.

#include <string>

#include "engine/core/char_table.h"
#include "engine/core/shape_table.h"
#include "engine/words/lexicon.h"

namespace sirwand::recognize_tool {

struct Models {
  CShapeTable Start;
  CShapeTable Isolated;
  CShapeTable End;
  CCharTable Marks;
  CCharTable Segments;
  CLexicon Lexicon;
};

// Loads every model file of the device folder (SIRWAND_DEVICE, else the
// default one). False with a message naming the folder and the file when a
// required file is missing or damaged.
bool LoadModels(Models& models, std::string& error);

}  // namespace sirwand::recognize_tool
