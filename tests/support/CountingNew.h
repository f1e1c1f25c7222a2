// CountingNew: counts the heap allocations made through operator new on the calling thread
// between Start and Stop. A program that uses it compiles support/CountingNew.cpp in itself
// (not through a library, so that no other program gets the replaced operator new).
//
//     testing_support::CountingNew::Start();
//     DoTheWork();
//     EXPECT_EQ(testing_support::CountingNew::Stop(), 0);
#pragma once

namespace testing_support {

class CountingNew {
  public:
    /// Sets the count to 0 and starts counting.
    static void Start() noexcept;
    /// Stops counting; the allocations since Start.
    static long Stop() noexcept;
};

}  // namespace testing_support
