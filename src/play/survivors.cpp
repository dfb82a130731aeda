#include "play/party.h"

#include "platform/rt.h"

int16_t IsFemaleLook(int16_t look) {
  switch (look) {
    case 15: case 16: case 17: case 25: case 26: case 27: case 28: case 29:
      return plat::kTrue;
    default:
      return 0;
  }
}

const std::array<std::string_view, 13> FemaleNamePool = {
    "Alice", "Beth", "Clara", "Dana", "Edith", "Fiona", "Grace",
    "Helen", "Irene", "Julia", "Karen", "Laura", "Molly"};

const std::array<std::string_view, 20> MaleNamePool = {
    "Adam", "Bill", "Carl", "Dave", "Eddie", "Frank", "Gary", "Hank", "Ivan", "Jack",
    "Kevin", "Larry", "Mike", "Ned", "Oscar", "Paul", "Ray", "Steve", "Tom", "Walt"};

const std::array<std::string_view, 20> SurnamePool = {
    "Baker", "Carter", "Dawson", "Ellis", "Fisher", "Grant", "Harper", "Irwin", "Jensen", "Keller",
    "Lowell", "Morgan", "Nolan", "Owens", "Porter", "Quinn", "Reyes", "Sutton", "Tucker", "Walsh"};
