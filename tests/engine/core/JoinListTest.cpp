// The members of a service in join order, through joins, leaves, rejoins and
// destruction without a leave.
#include "engine/core/JoinList.h"

#include "support/SceneFixture.h"

namespace nw::test {
namespace {

struct Member : Component {
  NW_COMPONENT(Member)
};

std::vector<std::string> names(const JoinList<Member>& list) {
  std::vector<std::string> out;
  for (auto& r : list.slots())
    if (Member* m = r.get()) out.push_back(m->object().name());
  return out;
}

TEST_F(SceneFixture, JoinListKeepsJoinOrderThroughLeavesRejoinsAndDestruction) {
  std::vector<Member*> m;
  start([&](Scene& sc) {
    for (const char* n : {"a", "b", "c", "d", "e"}) m.push_back(&sc.createObject(n)->add<Member>());
  });
  JoinList<Member> list;
  for (Member* x : m) list.add(x);
  list.add(m[1]);  // joining twice is joining once
  EXPECT_EQ(names(list), (std::vector<std::string>{"a", "b", "c", "d", "e"}));

  list.remove(m[1]);
  list.remove(m[1]);  // leaving twice is leaving once
  list.add(m[1]);     // a member that comes back joins at the end
  EXPECT_EQ(names(list), (std::vector<std::string>{"a", "c", "d", "e", "b"}));
  EXPECT_EQ(list.size(), 5u);

  engine.scene()->destroy(&m[2]->object());
  frames(1);  // destroyed without leaving: its slot reads empty
  list.compact();
  EXPECT_EQ(names(list), (std::vector<std::string>{"a", "d", "e", "b"}));
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(list.slots().size(), 4u);

  for (Member* x : {m[0], m[3], m[4]}) list.remove(x);  // more than half gone: closed up at once
  EXPECT_EQ(list.slots().size(), 1u);
  EXPECT_EQ(names(list), (std::vector<std::string>{"b"}));
  list.add(m[0]);
  EXPECT_EQ(names(list), (std::vector<std::string>{"b", "a"}));
}

}  // namespace
}  // namespace nw::test
