#pragma once

namespace zk::sql {

// The legacy engines' text comparison: equality and order ignore case (and width), keep
// accents, and Chinese text sorts by pinyin after digits and Latin letters, as the Chinese
// SQL Server collations (Chinese_PRC_CI_AS) and Jet did. Both targets get it from ICU with
// the same settings, so both sort alike: SQLite through a collation the backend registers
// on every connection, PostgreSQL through a nondeterministic ICU collation of the compat
// schema. The text columns that translated CREATE TABLE and ALTER TABLE statements make
// carry it.

// The collation's name on both targets (PostgreSQL finds it in zk_compat).
inline constexpr char kLegacyCollation[] = "zk_legacy";

// PostgreSQL: a deterministic ICU collation for what the legacy one refuses there (LIKE,
// searching inside texts); ILIKE under it still ignores case in every script.
inline constexpr char kSearchCollation[] = "zk_search";

// The ICU locale: Chinese (pinyin), Latin before Han, comparison at the second level.
inline constexpr char kLegacyCollationLocale[] = "zh-u-kr-latn-hani-ks-level2";

} // namespace zk::sql
