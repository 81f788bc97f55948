/*
 * Reads the letter templates and the plan named on the command line, builds the default models
 * from them into the output folder and hands the report to a file or to the given stream. Wrong
 * usage returns 2, a failed step 1.
 */
#include "tools/model/build_command.h"

#include <filesystem>
#include <fstream>

#include "tools/model_writers/default_models.h"
#include "tools/model_writers/letter_templates.h"

namespace sirwand::model_tool {

int BuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string templatesPath, planPath, outDir, reportPath;
  for (size_t i = 0; i < args.size(); ++i) {
    // Finds the variable an option fills; an unknown option gives null and ends in the usage, as
    // does an option with no value after it. A repeated option keeps its last value.
    std::string* slot = args[i] == "--templates" ? &templatesPath
                        : args[i] == "--plan"    ? &planPath
                        : args[i] == "--out"     ? &outDir
                        : args[i] == "--report"  ? &reportPath
                                                 : nullptr;
    if (slot == nullptr || i + 1 >= args.size()) {
      err << "usage: sirwand-model build --templates FILE --plan FILE --out DIR [--report FILE]\n";
      return 2;
    }
    *slot = args[++i];
  }
  if (templatesPath.empty() || planPath.empty() || outDir.empty()) {
    err << "usage: sirwand-model build --templates FILE --plan FILE --out DIR [--report FILE]\n";
    return 2;
  }
  synth::LetterTemplates templates;
  synth::ModelPlan plan;
  std::string error;
  if (!templates.ReadFile(templatesPath, &error) || !plan.ReadFile(planPath, &error)) {
    err << "sirwand-model: " << error << '\n';
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  std::string report;
  if (!synth::BuildDefaultModels(templates, plan, outDir, &report, &error)) {
    err << "sirwand-model: " << error << '\n';
    return 1;
  }
  // Reached only after a successful build, so no report appears for a failed one.
  if (!reportPath.empty()) {
    std::ofstream file(reportPath, std::ios::binary);
    file << report;
  } else {
    out << report;
  }
  return 0;
}

}  // namespace sirwand::model_tool
