/*
 * Fills one device and one desktop program, writes them as a script and parses the bytes again, so
 * writer and parser are checked against each other. A text that cannot be stored must make the
 * writer return nothing.
 */
#include "installer/script_writer.h"

#include <gtest/gtest.h>

namespace sirwand::installer {
namespace {

TEST(ScriptWriterTest, WhatItWritesReadsBackTheSame) {
  ScriptContents contents;
  contents.prerequisitePath = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Base";
  // Bytes above 0x7F have to come back unchanged, without any text conversion.
  contents.arabicMessage = "\xd3\xc7";
  contents.englishMessage = "Base first";
  CDeviceProgram d;
  d.englishName = "Sirwand";
  d.arabicName = "\xd3\xed\xd1";
  d.packageFile = "Sirwand.cab";
  d.restartFlag = 1;
  d.availableFlag = 1;
  d.prerequisiteRow = -1;
  d.registryRoot = kRootLocalMachine;
  // A device key keeps its leading backslash, while the desktop key below has none; the writer has
  // to restore what the parser strips.
  d.registryKey = "\\SOFTWARE\\Vorelith\\Velmora";
  CPCProgram p;
  p.englishName = "Tools";
  p.dataFolder = "\\Data";
  p.setupProgram = "sirwand-tools-setup";
  p.availableFlag = 1;
  // Rows count device programs first, so 0 names the device program and this one is row 1.
  p.prerequisiteRow = 0;
  // Needs more than 32 bits; cut to 32 it would read back as 0.
  p.completeSize = 5ull << 32;
  p.minimumSize = 7;
  p.registryRoot = kRootLocalMachine;
  p.registryKey = "Software\\Vorelith\\SirwandTools";
  contents.device = {d};
  contents.pc = {p};

  const auto bytes = WriteSetupScript(contents);
  ASSERT_TRUE(bytes.has_value());
  // Two four-digit counts, each with a two-byte line end, make 12 bytes.
  EXPECT_EQ(bytes->substr(0, 12), "0001\r\n0001\r\n");
  const CSetupScript script = CSetupScript::Parse(*bytes);
  ASSERT_EQ(script.DeviceCount(), 1);
  ASSERT_EQ(script.PCCount(), 1);
  EXPECT_EQ(script.PrerequisiteKey(), "\\SOFTWARE\\Base");
  EXPECT_EQ(script.ArabicPrerequisiteMessage(), "\xd3\xc7");
  const CDeviceProgram& rd = script.DevicePrograms()[0];
  EXPECT_EQ(rd.arabicName, d.arabicName);
  EXPECT_EQ(rd.packageFile, d.packageFile);
  EXPECT_EQ(rd.prerequisiteRow, -1);
  EXPECT_EQ(rd.registryRoot, kRootLocalMachine);
  EXPECT_EQ(rd.registryKey, d.registryKey);
  const CPCProgram& rp = script.PCPrograms()[0];
  EXPECT_EQ(rp.dataFolder, "\\Data");
  EXPECT_EQ(rp.completeSize, 5ull << 32);
  EXPECT_EQ(rp.prerequisiteRow, 0);
  EXPECT_EQ(rp.registryKey, p.registryKey);

  // The name contains the field separator and would read back as two fields, shifting the rest of
  // the record.
  contents.pc[0].englishName = "a,\r\nb";
  EXPECT_FALSE(WriteSetupScript(contents).has_value());
}

}  // namespace
}  // namespace sirwand::installer
