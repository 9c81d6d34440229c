// The embedded PostgreSQL database: platform schemas, the project's migrations,
// and transactions run under a caller's role and claims so that the row-level
// security of the migrations is what decides every table and storage request.
import { PGlite, type Transaction } from '@electric-sql/pglite';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Claims } from './jwt';

export type { Transaction };

export type Role = 'anon' | 'authenticated' | 'service_role';

export interface Caller {
  role: Role;
  claims: Claims;
}

const PLATFORM_SCHEMA = fileURLToPath(new URL('./platform-schema.sql', import.meta.url));
export const MIGRATIONS_DIR = fileURLToPath(new URL('../supabase/migrations', import.meta.url));

// Role names reach SQL only through this table.
const ROLE_SQL: Record<Role, string> = {
  anon: '"anon"',
  authenticated: '"authenticated"',
  service_role: '"service_role"',
};

export async function openDatabase(
  dir: string | undefined,
  migrationsDir = MIGRATIONS_DIR,
): Promise<PGlite> {
  const db = dir === undefined ? new PGlite() : new PGlite(dir);
  await db.waitReady;
  try {
    // Timestamps leave the database as the hosted API writes them: in UTC.
    await db.exec(`set timezone to 'UTC'`);
    const present = await db.query<{ ok: boolean }>(
      `select to_regclass('auth.users') is not null as ok`,
    );
    if (!present.rows[0].ok) {
      await db.transaction(async (tx) => {
        await tx.exec(readFileSync(PLATFORM_SCHEMA, 'utf8'));
      });
    }
    await applyMigrations(db, migrationsDir);
  } catch (error) {
    await db.close();
    throw error;
  }
  return db;
}

const MIGRATION_FILE = /^(\d+)_(.+)\.sql$/;

async function applyMigrations(db: PGlite, migrationsDir: string): Promise<void> {
  const applied = new Set(
    (
      await db.query<{ version: string }>(
        'select version from supabase_migrations.schema_migrations',
      )
    ).rows.map((row) => row.version),
  );
  const files = readdirSync(migrationsDir)
    .filter((name) => MIGRATION_FILE.test(name))
    .sort();
  for (const file of files) {
    const [, version, name] = MIGRATION_FILE.exec(file)!;
    if (applied.has(version)) continue;
    const sql = readFileSync(join(migrationsDir, file), 'utf8');
    try {
      await db.transaction(async (tx) => {
        await tx.exec(sql);
        await tx.query(
          'insert into supabase_migrations.schema_migrations (version, name) values ($1, $2)',
          [version, name],
        );
      });
    } catch (error) {
      throw new Error(`The migration ${file} could not be applied: ${(error as Error).message}`, {
        cause: error,
      });
    }
  }
}

/**
 * Runs work in one transaction as the caller: their role, and their claims where
 * auth.uid() and the policies read them. A throw rolls everything back.
 */
export async function asCaller<T>(
  db: PGlite,
  caller: Caller,
  work: (tx: Transaction) => Promise<T>,
): Promise<T> {
  return db.transaction(async (tx) => {
    await tx.query(
      `select set_config('request.jwt.claims', $1, true),
              set_config('request.jwt.claim.sub', $2, true),
              set_config('request.jwt.claim.role', $3, true)`,
      [
        JSON.stringify(caller.claims),
        typeof caller.claims.sub === 'string' ? caller.claims.sub : '',
        caller.role,
      ],
    );
    await tx.exec(`set local role ${ROLE_SQL[caller.role]}`);
    return work(tx);
  });
}

/** Back to the database owner inside a caller's transaction, for the stand-in's own bookkeeping. */
export async function asOwner(tx: Transaction): Promise<void> {
  await tx.exec('reset role');
}

/** The columns of each table in public: the only names table requests may use. */
export async function publicColumns(db: PGlite): Promise<Map<string, Set<string>>> {
  const result = await db.query<{ table_name: string; column_name: string }>(
    `select table_name, column_name from information_schema.columns
     where table_schema = 'public' order by table_name, ordinal_position`,
  );
  const tables = new Map<string, Set<string>>();
  for (const row of result.rows) {
    if (!tables.has(row.table_name)) tables.set(row.table_name, new Set());
    tables.get(row.table_name)!.add(row.column_name);
  }
  return tables;
}

/** Quotes an identifier that has already been checked against a whitelist. */
export function quoteIdent(name: string): string {
  return `"${name.replace(/"/g, '""')}"`;
}
