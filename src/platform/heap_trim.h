#pragma once

// Hands the heap's free pages back to the system after a large release, such as the window
// closing. Does nothing where the C library is not glibc.
namespace HeapTrim
{

void returnFreePages();

} // namespace HeapTrim
