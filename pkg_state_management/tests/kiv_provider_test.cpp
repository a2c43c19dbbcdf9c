/*
 * Exercises the provider tree: placing a provider puts a typed model at a position below a parent,
 * and lookups go from a position towards the root until they meet a model of the wanted type.
 * Unmounting ends positions children first and disposes their models unless the options say
 * otherwise. A rebuild runs inside a KivBuildPass, and its scope decides which earlier positions
 * are kept and which leave. The tests observe all this through object addresses, dispose flags and
 * recorded names, starting from the fixture's fresh root.
 */
#include "pkg_state_management/kiv_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pkg_state_management/kiv_navigator_key.h"
#include "screen_tree_fixture.h"

namespace {

struct Base {
  virtual ~Base() = default;
};
struct Derived : Base {};
// Only its typeid is used: it gives a child position a kind that carries no model.
struct Leaf {};

// Sets nothing but create, so the other options keep their defaults. T must be
// default-constructible, and each call of create makes a new T.
template <class T>
KivProvider<T>::Options make() {
  return {.create = [](KivBuildContext&) { return std::make_shared<T>(); }};
}

class KivProviderTest : public ScreenTreeTest {};

TEST_F(KivProviderTest, LooksUpTheNearestProviderOfExactlyTheType) {
  KivBuildContext& outer = KivProvider<Counter>::place(*root, make<Counter>());
  KivBuildContext& derived = KivProvider<Derived>::place(outer, make<Derived>());
  KivBuildContext& inner = KivProvider<Counter>::place(derived, make<Counter>());
  KivBuildContext& leaf = inner.child(typeid(Leaf));

  // The leaf sits below both Counter providers and gets the inner one. The derived position lies
  // between the two, so its lookup can only reach the outer one.
  EXPECT_EQ(&KivProvider<Counter>::of(leaf), &KivProvider<Counter>::of(inner));
  EXPECT_NE(&KivProvider<Counter>::of(leaf), &KivProvider<Counter>::of(derived));
  EXPECT_EQ(&KivProvider<Counter>::of(derived), KivProvider<Counter>::maybeOf(outer));
  EXPECT_EQ(&watch<Derived>(leaf), KivProvider<Derived>::maybeOf(derived));

  // A provider of a subclass does not answer for its base.
  EXPECT_EQ(KivProvider<Base>::maybeOf(leaf), nullptr);
  EXPECT_EQ(KivProvider<Derived>::maybeOf(outer), nullptr);
}

TEST_F(KivProviderTest, MissingProvidersFailWithTheirOwnMessages) {
  KivBuildContext& leaf = KivProvider<Derived>::place(*root, make<Derived>()).child(typeid(Leaf));
  struct Case {
    std::function<void()> lookup;
    std::string message;
  };
  // The two lookups word the same failure differently: of() puts the type name in the middle,
  // watch() at the end. The name includes its namespace, which is why Base and Counter read
  // differently here.
  const std::vector<Case> cases = {
      {[&] { KivProvider<Base>::of(leaf); }, "Provider (anonymous namespace)::Base not found."},
      {[&] { watch<Base>(leaf); }, "Provider not found: (anonymous namespace)::Base"},
      {[&] { KivProvider<Counter>::of(*root); }, "Provider Counter not found."},
      {[&] { watch<Counter>(*root); }, "Provider not found: Counter"},
  };
  for (const Case& c : cases) {
    try {
      c.lookup();
      // Reached only when the lookup returns normally. Catching by hand, instead of using
      // EXPECT_THROW, allows the full message to be compared below.
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

TEST_F(KivProviderTest, CreatesItsValueOnceAndHandsItToInitOnce) {
  int created = 0;
  std::vector<Counter*> initialised;
  KivProvider<Counter>::Options options{
      .create =
          [&](KivBuildContext&) {
            ++created;
            return std::make_shared<Counter>();
          },
      .init = [&](Counter& counter) { initialised.push_back(&counter); }};

  Counter* first = nullptr;
  for (int build = 0; build < 3; ++build) {
    // The pass ends with each loop turn, so every turn is a separate rebuild that meets the
    // position left by the one before. A second place of the same type within a single pass would
    // make a sibling with its own value instead.
    KivBuildPass pass(*root);
    KivBuildContext& position = KivProvider<Counter>::place(*root, options);
    if (!first) first = &KivProvider<Counter>::of(position);
    EXPECT_EQ(&KivProvider<Counter>::of(position), first);
  }
  EXPECT_EQ(created, 1);
  EXPECT_EQ(initialised, std::vector<Counter*>{first});
}

TEST_F(KivProviderTest, DisposesItsModelAtTheEndOnlyWhenToldTo) {
  struct Case {
    bool dispose;
    bool disposedAfterEnd;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    // The test keeps its own shared pointer, so the model outlives its position and can still be
    // asked about its disposal after the unmount.
    auto owned = std::make_shared<Counter>();
    KivBuildContext& position = KivProvider<Counter>::place(
        *root,
        {.create = [&](KivBuildContext&) { return kivBorrowed(*owned); }, .dispose = c.dispose});
    int heard = 0;
    owned->addListener([&] { ++heard; });
    position.unmount();
    EXPECT_EQ(owned->disposed(), c.disposedAfterEnd) << c.dispose;
    owned->increment();
    // A disposed model no longer reaches its listener, so the increment after the end is heard 0
    // times. With dispose off the listener is still attached and hears it once.
    EXPECT_EQ(heard, c.dispose ? 0 : 1) << c.dispose;
  }
}

TEST_F(KivProviderTest, AThrowingDisposeIsLoggedAndTheEndCompletes) {
  class Faulty : public KivChangeNotifier {
   public:
    void dispose() override { throw std::runtime_error("cannot let go"); }
  };
  SevereLines severe("KivProvider");
  KivBuildContext& position = KivProvider<Faulty>::place(*root, make<Faulty>());
  auto counter = std::make_shared<Counter>();
  // Placed under the faulty provider, so the single unmount of the root has to end both.
  KivProvider<Counter>::place(position, {.create = [&](KivBuildContext&) { return counter; }});

  // Keeps the position object alive past the unmount; without it, the mounted() check at the end
  // could read a destroyed object.
  std::shared_ptr<KivBuildContext> held = position.shared_from_this();
  root->unmount();
  EXPECT_EQ(severe.lines, std::vector<std::string>{"cannot let go"});
  EXPECT_TRUE(counter->disposed());
  EXPECT_FALSE(held->mounted());
}

TEST_F(KivProviderTest, AProviderWithoutValueIsRefused) {
  // The null value is rejected by place itself, not by a later lookup.
  EXPECT_THROW(KivProvider<Counter>::place(
                   *root, {.create = [](KivBuildContext&) { return std::shared_ptr<Counter>(); }}),
               std::logic_error);
}

TEST_F(KivProviderTest, ChildrenLeaveBeforeTheirProvidersTheLatestFirst) {
  std::vector<std::string> ended;
  // The name is captured by value because the argument is gone by the time the unmount runs the
  // callback. The list is captured by reference so that all callbacks write to the same one.
  auto track = [&](const std::string& name) { return [&ended, name] { ended.push_back(name); }; };
  KivBuildContext& a = root->child(typeid(Leaf));
  a.onUnmount(track("a"));
  KivBuildContext& a1 = a.child(typeid(Leaf));
  a1.onUnmount(track("a1"));
  a.child(typeid(Leaf)).onUnmount(track("a2"));
  a1.child(typeid(Leaf)).onUnmount(track("a1x"));
  root->child(typeid(Leaf)).onUnmount(track("b"));

  root->unmount();
  // The root's latest child b goes first. Within a, the later child a2 precedes a1, whose own
  // child a1x has to leave before it, and a itself comes last.
  EXPECT_EQ(ended, (std::vector<std::string>{"b", "a2", "a1x", "a1", "a"}));
}

TEST_F(KivProviderTest, ARebuildKeepsPartsOfTheSameKindAndEndsTheOthers) {
  std::vector<std::string> disposed;
  auto provider = [&](const std::string& name) {
    return KivProvider<Counter>::Options{.create = [&disposed, name](KivBuildContext& at) {
      // Registered inside create, so a name can only be recorded for a position whose create
      // actually ran.
      at.onUnmount([&disposed, name] { disposed.push_back(name); });
      return std::make_shared<Counter>();
    }};
  };
  Counter* kept;
  {
    KivBuildPass pass(*root);
    kept = &KivProvider<Counter>::of(KivProvider<Counter>::place(*root, provider("first")));
    KivProvider<Counter>::place(*root, provider("second"));
    KivProvider<Counter>::place(*root, provider("third"));
  }
  {
    // Same kind first, another kind second, nothing third.
    KivBuildPass pass(*root);
    EXPECT_EQ(&KivProvider<Counter>::of(KivProvider<Counter>::place(*root, provider("new"))), kept);
    KivProvider<Other>::place(*root, make<Other>());
  }
  // Neither Counter was placed again in the second pass, so both have ended once it is over, the
  // later one first. The name "new" never shows up, because a kept position does not call create
  // again.
  EXPECT_EQ(disposed, (std::vector<std::string>{"third", "second"}));
  root->unmount();
  EXPECT_EQ(disposed, (std::vector<std::string>{"third", "second", "first"}));
}

TEST_F(KivProviderTest, PartsAddedOrLeftOutBeforeOthersLeaveTheOthersState) {
  int otherCreated = 0;
  KivProvider<Other>::Options other{.create = [&](KivBuildContext&) {
    ++otherCreated;
    return std::make_shared<Other>();
  }};
  // Holding the models here allows a Counter to be inspected after its position has left the tree.
  std::vector<std::shared_ptr<Counter>> counters;
  KivProvider<Counter>::Options counter{.create = [&](KivBuildContext&) {
    counters.push_back(std::make_shared<Counter>());
    return counters.back();
  }};
  // Builds a Leaf, perhaps a Counter, then an Other, and returns the address of the Other's model
  // as its identity. The Other is the second child without the Counter and the third with it, so
  // equal addresses show that it is not matched by index alone.
  auto build = [&](bool withCounter) {
    KivBuildPass pass(*root);
    root->child(typeid(Leaf));
    if (withCounter) KivProvider<Counter>::place(*root, counter);
    return &KivProvider<Other>::of(KivProvider<Other>::place(*root, other));
  };
  Other* first = build(false);
  EXPECT_EQ(build(true), first);
  ASSERT_EQ(counters.size(), 1u);
  EXPECT_FALSE(counters[0]->disposed());
  EXPECT_EQ(build(false), first);
  EXPECT_TRUE(counters[0]->disposed()) << "the part left out leaves the tree";
  EXPECT_EQ(otherCreated, 1);
}

TEST_F(KivProviderTest, AMultiProviderNestsItsMembersFirstOutermost) {
  KivBuildContext& inner = KivMultiProvider::place(
      *root, {kivProviderEntry<Counter>(make<Counter>()), kivProviderEntry<Other>(make<Other>())});
  EXPECT_NE(KivProvider<Other>::maybeOf(inner), nullptr);
  EXPECT_NE(KivProvider<Counter>::maybeOf(inner), nullptr);
  ASSERT_NE(inner.parent(), nullptr);
  // One level up the Other is out of reach while the Counter is still found, which proves that the
  // first entry is the outer one.
  EXPECT_EQ(KivProvider<Other>::maybeOf(*inner.parent()), nullptr);
  EXPECT_NE(KivProvider<Counter>::maybeOf(*inner.parent()), nullptr);

  // An empty list still yields a position of its own, a child of the given parent.
  KivBuildContext& empty = KivMultiProvider::place(*root, {});
  EXPECT_TRUE(empty.mounted());
  EXPECT_EQ(empty.parent(), root.get());
}

TEST_F(KivProviderTest, TheNavigatorKeyReachesTheTreeOnlyWhileItsPositionIsThere) {
  KivGlobalKey key;
  EXPECT_EQ(key.currentContext(), nullptr);
  KivBuildContext& navigator = KivProvider<Counter>::place(*root, make<Counter>());
  key.attach(navigator);
  ASSERT_EQ(key.currentContext(), &navigator);
  EXPECT_NE(KivProvider<Counter>::maybeOf(*key.currentContext()), nullptr);
  // The key is never detached by hand: the unmount alone makes it answer null again, so callers
  // have to check for null before using the context.
  root->unmount();
  EXPECT_EQ(key.currentContext(), nullptr);
}

}  // namespace
