#include "app/SeamBase.h"

#include <algorithm>
#include <utility>

namespace GameCore {
namespace {

// Constructed on first use, so seams in any static object may register.
std::vector<const SeamBase*>& Registered() {
    static std::vector<const SeamBase*> seams;
    return seams;
}

}  // namespace

SeamBase::SeamBase(std::string name) : name_(std::move(name)) { Registered().push_back(this); }

SeamBase::~SeamBase() { std::erase(Registered(), this); }

std::vector<const SeamBase*> SeamBase::All() { return Registered(); }

}  // namespace GameCore
