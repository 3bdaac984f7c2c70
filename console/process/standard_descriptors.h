#pragma once
// A standard descriptor that was closed (as with `2>&-`) would be the next
// file any library opens, and what the library then says on standard error
// would go into that file: each closed one gets /dev/null instead. Called
// first in `main`, before anything else opens a file.

namespace eir {

void KeepStandardDescriptorsTaken();

}  // namespace eir
