// A written key that clashes with a row the caller cannot see must not say so: a
// 409 naming the constraint would tell whether another user's row exists. Such a
// clash is answered as row-level security answers any refused row; a clash with
// one of the caller's own rows stays a conflict.
import type { PGlite } from '@electric-sql/pglite';
import { asCaller, quoteIdent, type Caller } from './database';
import { fromDatabaseError, type DatabaseErrorLike, type RestError } from './rest-error';
import type { Target } from './rest-query';

/** The rows an insert or update writes, and the columns they set. */
export interface Write {
  rows: Record<string, unknown>[];
  columns: string[];
}

async function keyColumns(db: PGlite, target: Target, constraint: string): Promise<string[]> {
  const result = await db.query<{ name: string }>(
    `select a.attname as name
     from pg_constraint c
     cross join unnest(c.conkey) with ordinality as k (attnum, position)
     join pg_attribute a on a.attrelid = c.conrelid and a.attnum = k.attnum
     where c.conname = $1 and c.conrelid = $2::regclass
     order by k.position`,
    [constraint, target.sqlName],
  );
  return result.rows.map((row) => row.name);
}

/** How many stored rows hold a key that the written rows also hold. */
function clashCount(target: Target, columns: string[]): string {
  const cols = columns.map(quoteIdent);
  return `select count(*)::int as n from ${target.sqlName} as _row
    where (${cols.map((c) => `_row.${c}`).join(', ')})
      in (select ${cols.join(', ')} from json_populate_recordset(null::${target.sqlName}, $1::json))`;
}

/** Whether the clash is with a row the caller cannot see; true whenever that cannot be told. */
async function clashIsHidden(
  db: PGlite,
  caller: Caller,
  target: Target,
  error: DatabaseErrorLike,
  write: Write,
): Promise<boolean> {
  if (error.schema !== 'public' || error.table !== target.table || !error.constraint) return true;
  const columns = await keyColumns(db, target, error.constraint);
  // A key column the request did not set took its default: nothing to compare.
  if (columns.length === 0 || !columns.every((column) => write.columns.includes(column)))
    return true;
  const sql = clashCount(target, columns);
  const params = [JSON.stringify(write.rows)];
  const all = (await db.query<{ n: number }>(sql, params)).rows[0].n;
  // A caller who may not read the table at all sees none of its rows.
  const visible = await asCaller(db, caller, (tx) => tx.query<{ n: number }>(sql, params)).then(
    (result) => result.rows[0].n,
    () => 0,
  );
  return all > visible;
}

/** The answer to a unique violation of an insert or update. */
export async function uniqueViolation(
  db: PGlite,
  caller: Caller,
  target: Target,
  error: DatabaseErrorLike,
  write: Write,
): Promise<RestError> {
  const anonymous = caller.role === 'anon';
  if (!(await clashIsHidden(db, caller, target, error, write)))
    return fromDatabaseError(error, anonymous);
  return fromDatabaseError(
    {
      code: '42501',
      message: `new row violates row-level security policy for table "${target.table}"`,
    },
    anonymous,
  );
}
