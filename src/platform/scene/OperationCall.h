// One named operation to call, as scene content writes it: a button's taps and a zone's
// contacts hold lists of these and run them in order.
//
//   {"target": "GoldScript", "operation": "ToThisPos", "on": "Gold 1", "with": "Bridge"}
//
// `on` picks the object whose behaviour of type `target` is called; without it the scene's
// first behaviour of that type is. `with` is the object handed to an operation that takes one.
#pragma once

#include <string>

#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"

namespace hr {

struct OperationCall {
    std::string target;
    std::string operation;
    ObjectRef on;
    ObjectRef with;
};

// NoTarget when `on` names an object that is gone; NoArgument when the operation takes an
// object and `with` holds none (or one that is gone).
CallResult callOperation(Scene& scene, const OperationCall& call);

// For the scene loader: empty when the call can be made, else what is wrong.
std::string checkOperationCall(const OperationCall& call, const ComponentRegistry& registry);

// "UIScript.buybtnbool", "GoldScript.Randomcollect on \"Gold 1\"", for messages.
std::string describeCall(const OperationCall& call);

template <>
struct FieldCodec<OperationCall> {
    static const ValueCodec& codec();
};

}  // namespace hr
