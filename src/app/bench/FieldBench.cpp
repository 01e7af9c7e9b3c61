#include "app/bench/FieldBench.h"

namespace hr {

int runBench(const CommandLine& cmd, std::ostream&, std::ostream& err) {
    err << "hayrush: unknown benchmark \"" << cmd.bench << "\"\n";
    return 2;
}

}  // namespace hr
