/*
 * Checks the two registries that map names to types and back: creation by name, lookup by exact
 * type, and refusal of conflicting pairs. Registrations outlive a single test, so each test calls
 * RegisterTypes and relies on repeated pairs being accepted.
 */
#include "ContentTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace ContentTest;
using Engine::ComponentRegistry;
using Engine::SettingsRegistry;

namespace {

// Stands for a type without a name, and later for one that asks for a name already taken.
class Unregistered : public Engine::Component {};

} // namespace

TEST(TypeRegistryTest, CreatesByNameAndNamesInstancesByTheirExactType)
{
    RegisterTypes();
    RegisterTypes(); // a second registration of the same pairs is harmless

    std::unique_ptr<Engine::Component> probe = ComponentRegistry::Create("Test.Probe");
    ASSERT_NE(dynamic_cast<Probe*>(probe.get()), nullptr);
    EXPECT_EQ(ComponentRegistry::NameOf(*probe), "Test.Probe");
    EXPECT_EQ(ComponentRegistry::Create("Test.Nope"), nullptr);
    EXPECT_EQ(ComponentRegistry::NameOf(Unregistered()), "");

    // A derived type has its own name, not its base's.
    LoudSettings loud;
    EXPECT_EQ(SettingsRegistry::NameOf(loud), "Test.LoudSettings");
    EXPECT_EQ(SettingsRegistry::NameOf<TestSettings>(), "Test.Settings");

    auto names = ComponentRegistry::Names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "Test.Everything"), names.end());
    // The two registries keep separate names.
    EXPECT_FALSE(SettingsRegistry::Contains("Test.Probe"));
}

TEST(TypeRegistryTest, ANameTakenByAnotherTypeIsRefused)
{
    RegisterTypes();
    // Names and types pair one to one, so a second type for a name and a second name for a type
    // are both refused.
    EXPECT_THROW(ComponentRegistry::Register<Unregistered>("Test.Probe"), std::logic_error);
    EXPECT_THROW(ComponentRegistry::Register<Probe>("Test.ProbeAgain"), std::logic_error);
    // The refused calls must leave the first pair in place.
    EXPECT_NE(dynamic_cast<Probe*>(ComponentRegistry::Create("Test.Probe").get()), nullptr);
}
