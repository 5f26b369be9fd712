#pragma once
// What every seam has in common: a name and whether it is filled, and the list of all seams in
// the program, so a test can fail when the composition root leaves one empty. Seams register
// themselves when constructed (static objects, before main) and leave the list when destroyed.
// Main thread only after start-up.

#include <string>
#include <vector>

namespace GameCore {

class SeamBase {
public:
    SeamBase(const SeamBase&) = delete;
    SeamBase& operator=(const SeamBase&) = delete;

    // "Class.slot", as the seam was declared.
    const std::string& name() const { return name_; }
    // True when a function is installed or the seam has a fallback of its own.
    virtual bool IsFilled() const = 0;

    // Every seam constructed so far, in construction order.
    static std::vector<const SeamBase*> All();

protected:
    explicit SeamBase(std::string name);
    virtual ~SeamBase();

private:
    std::string name_;
};

}  // namespace GameCore
