/*
 * Runs the benchmark the command line names and writes its JSON to out; an unknown name or
 * parameters that fail to parse leave out empty, explain themselves on err and return 2.
 */
#include "app/bench/FieldBench.h"

#include "FieldWorkload.h"

namespace hr {

int runBench(const CommandLine& cmd, std::ostream& out, std::ostream& err) {
    if (cmd.bench == "field") {
        FieldParams params;
        std::string error;
        if (!parseFieldParams(cmd.benchArgs, params, error)) {
            err << "hayrush: " << error << "\n";
            return 2;
        }
        out << runFieldWorkload(params).toJson().dump() << "\n";
        return 0;
    }
    err << "hayrush: unknown benchmark \"" << cmd.bench << "\" (there is: field)\n";
    return 2;
}

}  // namespace hr
