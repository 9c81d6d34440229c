// The local stand-in on the address the page and the host were built with,
// with a fresh data directory for one test file.
import { loadBuildSettings } from '../../config/load-settings';
import { startTestBackend, type TestBackend } from '../../backend/local/test-support';

export function startBuiltBackend(): Promise<TestBackend> {
  const url = new URL(loadBuildSettings().FLOWKILN_BACKEND_URL);
  return startTestBackend({ host: url.hostname, port: Number(url.port) });
}

/** The latest sign-in link the stand-in "mailed" to an address. */
export async function mailedLink(backend: TestBackend, email: string): Promise<string> {
  const answer = await fetch(`${backend.url}/_local/mail?email=${encodeURIComponent(email)}`);
  if (!answer.ok) throw new Error(`No sign-in mail for ${email}.`);
  return ((await answer.json()) as { link: string }).link;
}

/**
 * A build of the account staged under `name` by another client: the list and
 * the delete question show the name as the row holds it, where this page
 * would have made a file name of it.
 */
export async function addBuildRow(
  backend: TestBackend,
  email: string,
  name: string,
): Promise<void> {
  await backend.db.query(
    `insert into public.shortcut_builds (id, user_id, shortcut_name, status, storage_path, action_count)
     select gen_random_uuid(), id, $2, 'signed', id || '/' || gen_random_uuid() || '/build.signed.shortcut', 1
     from auth.users where email = $1`,
    [email, name],
  );
}
