// One resolver for every data name the game and the renderer use: names come in mixed case
// and with either separator ("sound\\x.wav", "Data/ml_phrasen.dat"); on Linux they must still
// find the one file that exists.
#pragma once

#include <string>
#include <string_view>

namespace zw {

// Turns '\' into '/', collapses repeated separators and drops "." components. Returns false
// (and leaves out untouched) for an empty name, a ".." component, a leading separator or a
// drive prefix such as "C:": such a name must never leave the folder it is looked up in.
bool NormaliseMemberName(std::string_view name, std::string* out);

// The lookup key of a normalised name: ASCII lower case.
std::string MemberKey(std::string_view normalised);

// The path of an existing disk file or folder whose name matches case-insensitively, with
// either separator; absolute names are looked up from the root. Empty when nothing matches.
std::string ResolveExistingPath(std::string_view name);

// The path to write a file under: every leading component that exists (in any case) is used
// as it is on disk, the rest keeps the caller's spelling. Thus "Settings.dat" finds an existing
// "settings.dat" and both names always mean one file.
std::string ResolveWritePath(std::string_view name);

// Tests that check a whole run finds its loose files watch the disk lookups: the observer is
// told every name ResolveExistingPath is asked for and whether it was found; null stops it.
// Each library that carries its own copy of this layer has its own observer.
using LookupObserver = void (*)(std::string_view name, bool found);
void SetLookupObserver(LookupObserver observer);

}  // namespace zw
