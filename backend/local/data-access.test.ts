// The access rules of the schema, exercised through the real client library:
// projects, builds, events and the bucket of signed builds.
import type { SupabaseClient } from '@supabase/supabase-js';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { signJwt } from './jwt';
import {
  appClient,
  call,
  type SignedInUser,
  startWithTwoUsers,
  type TestBackend,
} from './test-support';

let backend: TestBackend;
let alice: SignedInUser;
let bob: SignedInUser;

beforeAll(async () => {
  ({ backend, alice, bob } = await startWithTwoUsers());
}, 120_000);

afterAll(async () => {
  await backend?.stop();
});

const document = (name: string) => ({
  version: 2,
  name,
  actions: [],
  settings: { showInShareSheet: false },
});

async function newProject(owner: { client: SupabaseClient; id: string }, name = 'Morning') {
  const { data, error } = await owner.client
    .from('shortcut_projects')
    .insert({ user_id: owner.id, name, schema_version: 2, project: document(name) })
    .select('id,updated_at')
    .single();
  if (error) throw new Error(error.message);
  return data as { id: string; updated_at: string };
}

describe('shortcut_projects', () => {
  it('inserts, updates and reads back one row, with updated_at set by the database', async () => {
    const inserted = await newProject(alice);
    expect(inserted.id).toMatch(/^[0-9a-f-]{36}$/);

    const updated = await alice.client
      .from('shortcut_projects')
      .update({
        user_id: alice.id,
        name: 'Evening',
        schema_version: 2,
        project: document('Evening'),
        updated_at: '2000-01-01T00:00:00Z',
      })
      .eq('id', inserted.id)
      .select('id,updated_at')
      .single();
    expect(updated.error).toBeNull();
    expect(updated.data!.id).toBe(inserted.id);
    expect(Date.parse(updated.data!.updated_at)).toBeGreaterThan(Date.parse(inserted.updated_at));

    const read = await alice.client
      .from('shortcut_projects')
      .select('id,name,updated_at')
      .eq('id', inserted.id)
      .single();
    expect(read.error).toBeNull();
    expect(read.data).toEqual({
      id: inserted.id,
      name: 'Evening',
      updated_at: updated.data!.updated_at,
    });

    const full = await alice.client
      .from('shortcut_projects')
      .select('project')
      .eq('id', inserted.id)
      .single();
    expect(full.data!.project).toEqual(document('Evening'));
  });

  it('hides a row from another user, who can neither read nor update it', async () => {
    const { id } = await newProject(alice, 'Private');

    const read = await bob.client
      .from('shortcut_projects')
      .select('id,name,updated_at')
      .eq('id', id)
      .single();
    expect(read.data).toBeNull();
    expect(read.error).toMatchObject({ code: 'PGRST116', details: 'The result contains 0 rows' });
    expect(read.status).toBe(406);

    const update = await bob.client
      .from('shortcut_projects')
      .update({ name: 'Taken' })
      .eq('id', id)
      .select('id,updated_at')
      .single();
    expect(update.error).toMatchObject({ code: 'PGRST116' });

    const still = await alice.client.from('shortcut_projects').select('name').eq('id', id).single();
    expect(still.data).toEqual({ name: 'Private' });
  });

  it.each([
    ['a row carrying another user id', (id: string) => ({ user_id: id })],
    ['a row that is not a JSON object project', () => ({ project: [1, 2] })],
  ])('refuses %s', async (_, change) => {
    const row: Record<string, unknown> = {
      user_id: alice.id,
      name: 'X',
      schema_version: 2,
      project: document('X'),
      ...change(bob.id),
    };
    const { error } = await alice.client
      .from('shortcut_projects')
      .insert(row)
      .select('id')
      .single();
    expect(error).not.toBeNull();
    expect(error!.code).toMatch(/^(42501|23514)$/);
  });

  it('does not let an owner hand a row to another user', async () => {
    const { id } = await newProject(alice);
    const { error } = await alice.client
      .from('shortcut_projects')
      .update({ user_id: bob.id })
      .eq('id', id)
      .select('id')
      .single();
    expect(error).toMatchObject({ code: '42501' });
  });

  it('gives a signed-out client nothing', async () => {
    const { error, status } = await appClient(backend).from('shortcut_projects').select('id');
    expect(status).toBe(401);
    expect(error).toMatchObject({
      code: '42501',
      message: 'permission denied for table shortcut_projects',
    });
  });
});

describe('shortcut_builds', () => {
  const build = (owner: { id: string }, projectId: string | null) => {
    const id = crypto.randomUUID();
    return {
      id,
      user_id: owner.id,
      project_id: projectId,
      shortcut_name: 'Morning',
      status: 'signed',
      storage_path: `${owner.id}/${id}/Morning.signed.shortcut`,
      action_count: 3,
    };
  };

  it('records a build with or without one of the user’s own projects', async () => {
    const project = await newProject(alice);
    for (const row of [build(alice, null), build(alice, project.id)]) {
      const { error } = await alice.client.from('shortcut_builds').insert(row);
      expect(error).toBeNull();
      const read = await alice.client
        .from('shortcut_builds')
        .select('project_id')
        .eq('id', row.id)
        .single();
      expect(read.data).toEqual({ project_id: row.project_id });
    }
  });

  it('refuses a build for another user or pointing at another user’s project', async () => {
    const bobsProject = await newProject(bob);
    for (const row of [build(bob, null), build(alice, bobsProject.id)]) {
      const { error } = await alice.client.from('shortcut_builds').insert(row);
      expect(error).toMatchObject({ code: '42501' });
    }
    const read = await bob.client.from('shortcut_builds').select('id');
    expect(read.data).toEqual([]);
  });
});

describe('product_events', () => {
  const event = (name: string) => ({
    installation_id: crypto.randomUUID(),
    event_name: name,
    app_version: '1.0.4',
    metadata: { method: 'email' },
  });

  it('accepts inserts from signed-out and signed-in clients, and no client reads them', async () => {
    const signedOut = appClient(backend);
    const rows = [event('app_opened'), event('account_signed_in')];
    expect((await signedOut.from('product_events').insert(rows[0])).error).toBeNull();
    expect((await alice.client.from('product_events').insert(rows[1])).error).toBeNull();

    const stored = await backend.db.query<{ event_name: string; metadata: unknown }>(
      'select event_name, metadata from public.product_events where installation_id = any($1::uuid[]) order by created_at',
      [rows.map((row) => row.installation_id)],
    );
    expect(stored.rows).toEqual(
      rows.map((row) => ({ event_name: row.event_name, metadata: row.metadata })),
    );

    for (const client of [signedOut, alice.client]) {
      const { data, error } = await client.from('product_events').select('id');
      expect(data).toBeNull();
      expect(error).toMatchObject({
        code: '42501',
        message: 'permission denied for table product_events',
      });
    }
    // Several rows at once travel with their column list; a key missing from one
    // row is null there, not the column default.
    const batch = [event('first_action_added'), event('sign_export_attempted')];
    expect((await signedOut.from('product_events').insert(batch)).error).toBeNull();
    const batchRows = await backend.db.query(
      'select 1 from public.product_events where installation_id = any($1::uuid[])',
      [batch.map((row) => row.installation_id)],
    );
    expect(batchRows.rows).toHaveLength(2);
    const partial = await signedOut
      .from('product_events')
      .insert([event('a'), { ...event('b'), metadata: undefined }]);
    expect(partial.error).toMatchObject({ code: '23502' });

    // Asking for the inserted row back is a read too.
    const returned = await signedOut
      .from('product_events')
      .insert(event('app_opened'))
      .select('id');
    expect(returned.error).toMatchObject({ code: '42501' });
  });
});

describe('the bucket shortcut-builds', () => {
  const bytes = (text: string) => new TextEncoder().encode(text);
  const upload = (client: SupabaseClient, path: string, text = 'AEA1signed', upsert = false) =>
    client.storage
      .from('shortcut-builds')
      .upload(path, bytes(text), { contentType: 'application/octet-stream', upsert });

  it('takes an upload under the user’s own folder once, and never overwrites it', async () => {
    const path = `${alice.id}/${crypto.randomUUID()}/Morning Routine.signed.shortcut`;
    const first = await upload(alice.client, path);
    expect(first.error).toBeNull();
    expect(first.data).toMatchObject({ path, fullPath: `shortcut-builds/${path}` });

    for (const upsert of [false, true]) {
      const again = await upload(alice.client, path, 'AEA1other', upsert);
      expect(again.data).toBeNull();
      expect(again.error).toMatchObject({ statusCode: upsert ? '403' : '409', status: 400 });
    }
    const download = await alice.client.storage.from('shortcut-builds').download(path);
    expect(await download.data!.text()).toBe('AEA1signed');
  });

  it('refuses an upload under another user’s folder or outside any folder', async () => {
    for (const path of [
      `${bob.id}/${crypto.randomUUID()}/x.signed.shortcut`,
      'x.signed.shortcut',
    ]) {
      const { error } = await upload(alice.client, path);
      expect(error).toMatchObject({
        statusCode: '403',
        message: 'new row violates row-level security policy',
      });
    }
    const signedOut = await upload(
      appClient(backend),
      `${alice.id}/${crypto.randomUUID()}/x.signed.shortcut`,
    );
    expect(signedOut.error).toMatchObject({ statusCode: '403' });
  });

  it.each(['../escape', `a//b`, 'a/./b', 'a/\u0001b'])(
    'refuses the object name %j',
    async (name) => {
      // Encoded whole, so that no client-side URL normalisation hides the dots.
      const response = await call(
        backend,
        `/storage/v1/object/shortcut-builds/${encodeURIComponent(name)}`,
        {
          method: 'POST',
          headers: { 'content-type': 'application/octet-stream' },
          body: 'AEA1',
        },
      );
      expect(response.status).toBe(400);
      expect(await response.json()).toMatchObject({ statusCode: '400', error: 'InvalidKey' });
    },
  );

  it('removes the user’s own object, and only their own', async () => {
    const own = `${alice.id}/${crypto.randomUUID()}/a.signed.shortcut`;
    const others = `${bob.id}/${crypto.randomUUID()}/b.signed.shortcut`;
    expect((await upload(alice.client, own)).error).toBeNull();
    expect((await upload(bob.client, others)).error).toBeNull();

    const removed = await alice.client.storage.from('shortcut-builds').remove([own, others]);
    expect(removed.error).toBeNull();
    expect(removed.data!.map((object) => object.name)).toEqual([own]);

    expect((await alice.client.storage.from('shortcut-builds').download(own)).error).not.toBeNull();
    expect((await bob.client.storage.from('shortcut-builds').download(others)).error).toBeNull();
    // The name is free again once removed.
    expect((await upload(alice.client, own)).error).toBeNull();
  });

  it('answers for a bucket that does not exist', async () => {
    const { error } = await alice.client.storage
      .from('missing')
      .upload(`${alice.id}/x`, bytes('AEA1'));
    expect(error).toMatchObject({ statusCode: '404', message: 'Bucket not found' });
  });
});

describe('the table interface refuses bad requests with its own errors', () => {
  const key = () => backend.publishableKey;
  const expired = () =>
    signJwt(
      {
        sub: alice.id,
        role: 'authenticated',
        aud: 'authenticated',
        exp: Math.floor(Date.now() / 1000) - 10,
      },
      backend.jwtSecret,
    );
  const forged = () =>
    signJwt(
      {
        sub: alice.id,
        role: 'authenticated',
        aud: 'authenticated',
        exp: Math.floor(Date.now() / 1000) + 600,
      },
      'not-the-secret-of-this-backend-000',
    );

  const unsigned = () => {
    const part = (value: object) => Buffer.from(JSON.stringify(value)).toString('base64url');
    const exp = Math.floor(Date.now() / 1000) + 600;
    return `${part({ alg: 'none', typ: 'JWT' })}.${part({ sub: alice.id, role: 'service_role', exp })}.`;
  };

  it.each([
    ['text/html, application/json', 200, 'application/json'],
    ['application/vnd.pgrst.object+json, */*', 406, 'application/json'],
    ['text/csv', 406, 'application/json'],
  ])('reads the Accept list %j in order', async (accept, status, type) => {
    const response = await call(backend, '/rest/v1/shortcut_projects?select=id', {
      headers: {
        accept,
        authorization: `Bearer ${(await alice.client.auth.getSession()).data.session!.access_token}`,
      },
    });
    expect(response.status).toBe(status);
    expect(response.headers.get('content-type')).toContain(type);
  });

  it.each([
    ['an unknown table', '/rest/v1/projects', {}, 404, 'PGRST205'],
    [
      'an unknown column in the select list',
      '/rest/v1/shortcut_projects?select=id,secret',
      {},
      400,
      '42703',
    ],
    ['an unknown filter column', '/rest/v1/shortcut_projects?owner=eq.1', {}, 400, '42703'],
    ['an unsupported filter', '/rest/v1/shortcut_projects?id=like.x', {}, 400, 'PGRST100'],
    [
      'a select list with SQL in it',
      '/rest/v1/shortcut_projects?select=id;drop table x',
      {},
      400,
      'PGRST100',
    ],
    ['a malformed id', '/rest/v1/shortcut_projects?id=eq.not-a-uuid', {}, 400, '22P02'],
    [
      'an unknown payload column',
      '/rest/v1/product_events',
      { method: 'POST', body: '{"nope":1}' },
      400,
      'PGRST204',
    ],
    [
      'a body that is not JSON',
      '/rest/v1/product_events',
      { method: 'POST', body: '{' },
      400,
      'PGRST102',
    ],
    [
      'rows whose keys differ',
      '/rest/v1/product_events',
      { method: 'POST', body: '[{"event_name":"a"},{"app_version":"b"}]' },
      400,
      'PGRST102',
    ],
    ['a method it does not serve', '/rest/v1/product_events', { method: 'PUT' }, 405, 'PGRST117'],
    ['an expired token', '/rest/v1/shortcut_projects', { auth: expired }, 401, 'PGRST303'],
    [
      'a token signed with another secret',
      '/rest/v1/shortcut_projects',
      { auth: forged },
      401,
      'PGRST301',
    ],
    ['an unsigned token', '/rest/v1/product_events', { auth: unsigned }, 401, 'PGRST301'],
  ] as const)(
    '%s',
    async (
      _,
      path,
      init: { method?: string; body?: string; auth?: () => string },
      status,
      code,
    ) => {
      const headers: Record<string, string> = { apikey: key(), 'content-type': 'application/json' };
      if (init.auth) headers.authorization = `Bearer ${init.auth()}`;
      const response = await call(backend, path, {
        method: init.method ?? 'GET',
        body: init.body,
        headers,
      });
      expect(response.status).toBe(status);
      const body = await response.json();
      expect(body).toMatchObject({ code });
      expect(Object.keys(body).sort()).toEqual(['code', 'details', 'hint', 'message']);
    },
  );
});
