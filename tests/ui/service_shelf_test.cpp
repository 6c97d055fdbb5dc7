/*
 * Exercises ServiceShelf as a lookup keyed by type. provide hands it a shared_ptr, lend hands it a
 * bare pointer the caller keeps alive, and find returns the stored pointer or null. Const and
 * mutable types are separate keys, and a copied shelf shares what was provided.
 */
#include <gtest/gtest.h>

#include "ui/service_shelf.h"

namespace
{

struct Library {
    int books = 3;
};
struct Player {
    int volume = 5;
};

} // namespace

TEST(ServiceShelfTest, FindsByTypeAndDoesWithoutTheMissing)
{
    ServiceShelf shelf;
    EXPECT_EQ(shelf.find<Library>(), nullptr);

    auto library = std::make_shared<Library>();
    shelf.provide(library);
    // Lent rather than provided, so player must outlive every find that returns it.
    Player player;
    shelf.lend(&player);
    EXPECT_EQ(shelf.find<Library>(), library.get());
    EXPECT_EQ(shelf.find<Player>(), &player);
    // A const service is one of its own: finding it as mutable would drop the const.
    EXPECT_EQ(shelf.find<const Library>(), nullptr);
    // Stored under const Player, leaving the lent mutable Player in place beside it.
    const auto page = std::make_shared<const Player>();
    shelf.provide(page);
    EXPECT_EQ(shelf.find<const Player>(), page.get());
    EXPECT_EQ(shelf.find<Player>(), &player);

    shelf.lend<Player>(nullptr);
    EXPECT_EQ(shelf.find<Player>(), nullptr);
}

TEST(ServiceShelfTest, KeepsWhatItWasGivenAliveWhileACopyLives)
{
    std::weak_ptr<Library> watched;
    ServiceShelf copy;
    {
        ServiceShelf shelf;
        auto library = std::make_shared<Library>();
        watched = library;
        shelf.provide(std::move(library));
        copy = shelf;
    }
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(copy.find<Library>()->books, 3);
    // Replacing the only remaining copy drops the last owner of the Library, so the weak pointer
    // expires.
    copy = ServiceShelf();
    EXPECT_TRUE(watched.expired());
}
