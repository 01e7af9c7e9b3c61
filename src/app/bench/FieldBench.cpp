#include "app/bench/FieldBench.h"

#ifdef HR_FIELD_BENCH
#include "FieldWorkload.h"
#endif

namespace hr {

int runBench(const CommandLine& cmd, std::ostream& out, std::ostream& err) {
#ifdef HR_FIELD_BENCH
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
#else
    (void)out;
#endif
    err << "hayrush: unknown benchmark \"" << cmd.bench << "\" (there is: field)\n";
    return 2;
}

}  // namespace hr
