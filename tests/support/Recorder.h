#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace TestSupport {

/// Every lifecycle call any Recorder receives, as "<tag>.<Hook>", in call order.
inline std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

/// A component that writes down each hook the engine calls on it.
class Recorder : public Engine::Component {
public:
    explicit Recorder(std::string tag = "r") : tag(std::move(tag)) {}
    std::string tag;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { Calls().push_back(tag + "." + hook); }
};

} // namespace TestSupport
