#pragma once
// Every described class by name: what `marlin api`, the API reference, the publisher's checks
// and the live object dump read. A class enters when its component type is registered or its
// Lua binding is made (whichever comes first); it stays for the process (entries never move).
// Main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/ClassDescription.h"

namespace engine {

class ClassCatalog {
public:
    // Stores `description` unless its class is already there; returns the stored entry.
    static const ClassDescription& Add(ClassDescription description);
    // By full name ("GameLogic.Util") or, when unambiguous, by short name ("Util").
    static const ClassDescription* Find(std::string_view name);
    // Marks a stored class as a component type (the component registry does, on registering it).
    static void MarkAsComponentType(const ClassDescription& description);
    // In order of full name.
    static std::vector<const ClassDescription*> All();
    // A member of the class or of one of its described bases.
    static const MemberDescription* FindMember(const ClassDescription& cls, std::string_view member);

private:
    static std::vector<std::unique_ptr<ClassDescription>>& Entries();
};

}  // namespace engine
