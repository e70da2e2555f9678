#pragma once

namespace backend {

// The tables both stores hold, in SQL both understand. Tickets are kept as their digest and
// secrets as a salted hash, so the database never holds a usable one. `cost` is what an entry
// adds to its player's reply, counted against the player's limit.
inline constexpr const char* kBackendSchema =
    "CREATE TABLE IF NOT EXISTS accounts ("
    " title TEXT NOT NULL, custom_id TEXT NOT NULL, player_id TEXT NOT NULL,"
    " secret_salt TEXT NOT NULL, secret_hash TEXT NOT NULL,"
    " display_name TEXT NOT NULL DEFAULT '', data_version BIGINT NOT NULL DEFAULT 0,"
    " PRIMARY KEY (title, custom_id), UNIQUE (title, player_id));"
    "CREATE TABLE IF NOT EXISTS user_data ("
    " title TEXT NOT NULL, player_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
    " cost BIGINT NOT NULL DEFAULT 0,"
    " PRIMARY KEY (title, player_id, key));"
    "CREATE TABLE IF NOT EXISTS login_sessions ("
    " ticket_digest TEXT PRIMARY KEY, title TEXT NOT NULL, player_id TEXT NOT NULL,"
    " created BIGINT NOT NULL, expires BIGINT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS login_sessions_player ON login_sessions (title, player_id, created);"
    "CREATE INDEX IF NOT EXISTS login_sessions_expires ON login_sessions (expires);";

}  // namespace backend
