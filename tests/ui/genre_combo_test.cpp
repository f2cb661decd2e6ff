// The tag editor's genre lists: 126 items in their fixed order, each carrying its
// genre number.
#include <QComboBox>
#include <QtTest>
#include <set>

#include "ui/genre_combo.h"

class GenreComboTest : public QObject {
  Q_OBJECT

 private slots:
  // Genre numbers map to positions in the fixed list: 0 sits at item 14, 123 at item 0, and 28 at
  // the last item, 125. Numbers past the list and negative numbers give -1.
  void itemOfKnownAndUnknownGenres() {
    QCOMPARE(GenreComboIndexOf(0), 14);
    QCOMPARE(GenreComboIndexOf(123), 0);
    QCOMPARE(GenreComboIndexOf(28), 125);
    QCOMPARE(GenreComboIndexOf(74), 1);
    for (int n : {126, 127, 255, -1, 1000, -32768}) QCOMPARE(GenreComboIndexOf(n), -1);
  }

  // Fills a real combo and checks, for each genre number, that its item carries that number as
  // data and its name, read as Latin-1, as text.
  void everyItemValueAndTextAgree() {
    QComboBox combo;
    FillGenreCombo(&combo);
    QCOMPARE(combo.count(), tags::kGenreCount);
    std::set<int> positions;
    for (int v = 0; v < tags::kGenreCount; ++v) {
      int item = GenreComboIndexOf(v);
      QVERIFY(item >= 0 && item < tags::kGenreCount);
      positions.insert(item);
      QCOMPARE(combo.itemData(item).toInt(), v);
      QCOMPARE(combo.itemText(item),
               QString::fromLatin1(tags::GenreName(v).data(), tags::GenreName(v).size()));
    }
    // As many distinct positions as numbers: no two numbers share an item, so every item is
    // reached once.
    QCOMPARE(positions.size(), static_cast<std::size_t>(tags::kGenreCount));
  }

  void itemsAreInTheFixedOrder() {
    QCOMPARE(tags::GenreName(GenreComboItems[0]), std::string_view("A capella"));
    QCOMPARE(tags::GenreName(GenreComboItems[14]), std::string_view("Blues"));
    QCOMPARE(tags::GenreName(GenreComboItems[125]), std::string_view("Vocal"));
    // The list's own quirks: "Dance Hall" before "Dance", "Acid" after "Acid Punk",
    // "Jazz" before "Jazz+Funk", "Pop/Funk" before "Pop-Folk".
    auto itemOf = [](std::string_view name) {
      // Name to genre number to item position.
      return GenreComboIndexOf(tags::GenreNumberOf(name));
    };
    QVERIFY(itemOf("Dance Hall") < itemOf("Dance"));
    QVERIFY(itemOf("Acid") > itemOf("Acid Punk"));
    QVERIFY(itemOf("Jazz") < itemOf("Jazz+Funk"));
    QVERIFY(itemOf("Pop/Funk") < itemOf("Pop-Folk"));
  }
};

QTEST_MAIN(GenreComboTest)
#include "genre_combo_test.moc"
