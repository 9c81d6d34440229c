// Signed addresses of objects in the bucket of builds, and the listing and
// removal of build rows: made and fetched through the real client library and
// by hand, with tokens that have expired, been altered or belong elsewhere.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { signObjectToken } from './object-tokens';
import {
  appClient,
  call,
  signedInUser,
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

const BUCKET = 'shortcut-builds';
const BYTES = Uint8Array.from([65, 69, 65, 49, 0, 1, 254, 255]);
const segments = (path: string) => path.split('/').map(encodeURIComponent).join('/');

async function stored(owner: SignedInUser, name = 'Morning Routine.signed.shortcut') {
  const path = `${owner.id}/${crypto.randomUUID()}/${name}`;
  const { error } = await owner.client.storage
    .from(BUCKET)
    .upload(segments(path), BYTES, { contentType: 'application/octet-stream' });
  if (error) throw error;
  return path;
}

async function accessToken(user: SignedInUser): Promise<string> {
  return (await user.client.auth.getSession()).data.session!.access_token;
}

/** The signing request as the client sends it, the object's path encoded once. */
async function signByHand(user: SignedInUser, path: string, body: unknown = { expiresIn: 60 }) {
  return call(backend, `/storage/v1/object/sign/${BUCKET}/${segments(path)}`, {
    method: 'POST',
    headers: {
      authorization: `Bearer ${await accessToken(user)}`,
      'content-type': 'application/json',
    },
    body: JSON.stringify(body),
  });
}

/** Fetches an address as a phone would: no API key, no account. */
const fetchAddress = (url: string) => fetch(url, { redirect: 'manual' });

describe('making a signed address', () => {
  it('gives the owner an address that serves the bytes as the named attachment, to anyone', async () => {
    const path = await stored(alice);
    const { data, error } = await alice.client.storage
      .from(BUCKET)
      .createSignedUrl(path, 86400, { download: 'Morning Routine.signed.shortcut' });
    expect(error).toBeNull();
    expect(data!.signedUrl).toMatch(
      new RegExp(
        `^${backend.url}/storage/v1/object/sign/${BUCKET}/${alice.id}/[0-9a-f-]{36}/Morning%20Routine\\.signed\\.shortcut\\?token=[\\w-]+\\.[\\w-]+\\.[\\w-]+&download=Morning\\+Routine\\.signed\\.shortcut$`,
      ),
    );

    const response = await fetchAddress(data!.signedUrl);
    expect(response.status).toBe(200);
    expect(response.headers.get('content-type')).toBe('application/octet-stream');
    expect(response.headers.get('content-disposition')).toBe(
      'attachment; filename="Morning Routine.signed.shortcut"',
    );
    expect(new Uint8Array(await response.arrayBuffer())).toEqual(BYTES);
  });

  it.each([
    ['Café & Co; a+b=c.signed.shortcut'],
    ['Track #1.signed.shortcut'],
    ['Sale 100%.signed.shortcut'],
  ])('names the object %j in the address as it is, for the client to encode once', async (name) => {
    const path = await stored(alice, name);
    const response = await signByHand(alice, path);
    expect(response.status).toBe(200);
    const { signedURL } = (await response.json()) as { signedURL: string };
    const [addressPath, query] = signedURL.split('?token=');
    expect(addressPath).toBe(`/object/sign/${BUCKET}/${path}`);

    const url = `${backend.url}/storage/v1/object/sign/${BUCKET}/${segments(path)}?token=${query}&download=${encodeURIComponent(name)}`;
    const fetched = await fetchAddress(url);
    expect(fetched.status).toBe(200);
    expect(new Uint8Array(await fetched.arrayBuffer())).toEqual(BYTES);
    const disposition = fetched.headers.get('content-disposition')!;
    const encoded = /filename\*=UTF-8''(.+)$/.exec(disposition)?.[1];
    expect(
      encoded === undefined ? /filename="(.*)"/.exec(disposition)![1] : decodeURIComponent(encoded),
    ).toBe(name);
  });

  it.each<[string, () => Promise<string>]>([
    ['a missing object', async () => `${alice.id}/${crypto.randomUUID()}/gone.signed.shortcut`],
    ['another user’s object', () => stored(bob)],
  ])('refuses %s with “Object not found”', async (_, path) => {
    const { data, error } = await alice.client.storage
      .from(BUCKET)
      .createSignedUrl(await path(), 60);
    expect(data).toBeNull();
    expect(error).toMatchObject({ message: 'Object not found', statusCode: '404' });
  });

  it('refuses a signed-out client and a lifetime that is no positive whole number', async () => {
    const path = await stored(alice);
    const signedOut = await appClient(backend).storage.from(BUCKET).createSignedUrl(path, 60);
    expect(signedOut.error).toMatchObject({ message: 'Object not found' });
    for (const expiresIn of [0, -5, 1.5, '60', null]) {
      const response = await signByHand(alice, path, { expiresIn });
      expect(response.status).toBe(400);
      expect(await response.json()).toMatchObject({ statusCode: '400', error: 'InvalidRequest' });
    }
  });
});

describe('fetching a signed address', () => {
  let path: string;
  let address: URL;

  beforeAll(async () => {
    path = await stored(alice);
    const { data } = await alice.client.storage
      .from(BUCKET)
      .createSignedUrl(path, 600, { download: 'x.signed.shortcut' });
    address = new URL(data!.signedUrl);
  });

  const token = () => address.searchParams.get('token')!;
  const withToken = (value: string | null, objectPath = path) => {
    const url = new URL(`${backend.url}/storage/v1/object/sign/${BUCKET}/${segments(objectPath)}`);
    if (value !== null) url.searchParams.set('token', value);
    url.searchParams.set('download', 'x.signed.shortcut');
    return url.toString();
  };
  /** The token with one character of its given part (0 header, 1 claims, 2 signature) changed. */
  const altered = (part: number) => {
    const parts = token().split('.');
    const i = Math.floor(parts[part].length / 2);
    const c = parts[part][i] === 'A' ? 'B' : 'A';
    parts[part] = parts[part].slice(0, i) + c + parts[part].slice(i + 1);
    return parts.join('.');
  };

  it.each<[string, () => Promise<string>, string]>([
    [
      'an expired token',
      async () =>
        withToken(
          signObjectToken(
            `${BUCKET}/${path}`,
            60,
            backend.jwtSecret,
            Math.floor(Date.now() / 1000) - 61,
          ),
        ),
      'InvalidJWT',
    ],
    [
      'a token with a character of its claims changed',
      async () => withToken(altered(1)),
      'InvalidJWT',
    ],
    [
      'a token with a character of its signature changed',
      async () => withToken(altered(2)),
      'InvalidJWT',
    ],
    ['no token', async () => withToken(null), 'InvalidRequest'],
    [
      'a token made with another secret',
      async () =>
        withToken(signObjectToken(`${BUCKET}/${path}`, 60, 'another-secret-of-32-characters!!')),
      'InvalidJWT',
    ],
    ['the user’s access token', async () => withToken(await accessToken(alice)), 'InvalidJWT'],
    [
      'another user’s object’s token',
      async () => {
        const bobs = await stored(bob);
        const signed = await bob.client.storage.from(BUCKET).createSignedUrl(bobs, 600);
        return withToken(new URL(signed.data!.signedUrl).searchParams.get('token'));
      },
      'InvalidSignature',
    ],
    [
      'this token on another user’s path',
      async () => withToken(token(), await stored(bob)),
      'InvalidSignature',
    ],
  ])('refuses %s with 400 and serves nothing', async (_, url, error) => {
    const response = await fetchAddress(await url());
    expect(response.status).toBe(400);
    expect(response.headers.get('content-type')).toContain('application/json');
    expect(response.headers.get('content-disposition')).toBeNull();
    expect(await response.json()).toMatchObject({
      statusCode: '400',
      error,
      message: expect.any(String),
    });
  });

  it('serves the object while it exists, and “Object not found” once it is removed', async () => {
    const own = await stored(alice);
    const { data } = await alice.client.storage.from(BUCKET).createSignedUrl(own, 600);
    expect((await fetchAddress(data!.signedUrl)).status).toBe(200);
    await alice.client.storage.from(BUCKET).remove([own]);
    const gone = await fetchAddress(data!.signedUrl);
    expect(gone.status).toBe(400);
    expect(await gone.json()).toMatchObject({ statusCode: '404', message: 'Object not found' });
  });
});

describe('the rows of shortcut_builds', () => {
  async function insertBuild(owner: SignedInUser, name: string, extra: object = {}) {
    const id = crypto.randomUUID();
    const { error } = await owner.client.from('shortcut_builds').insert({
      id,
      user_id: owner.id,
      shortcut_name: name,
      status: 'signed',
      storage_path: `${owner.id}/${id}/${name}.signed.shortcut`,
      action_count: 2,
      size_bytes: 8,
      ...extra,
    });
    if (error) throw error;
    return id;
  }

  const names = (rows: { shortcut_name: string }[] | null) => rows?.map((row) => row.shortcut_name);

  it('are listed newest first, a window at a time, with created_at set by the database', async () => {
    const user = await signedInUser(backend);
    for (const name of ['First', 'Second', 'Third']) {
      await insertBuild(user, name, { created_at: '2000-01-01T00:00:00Z' });
    }
    const list = (from: number, to: number) =>
      user.client
        .from('shortcut_builds')
        .select('shortcut_name,created_at,size_bytes')
        .order('created_at', { ascending: false })
        .range(from, to);

    const first = await list(0, 1);
    expect(first.error).toBeNull();
    expect(names(first.data)).toEqual(['Third', 'Second']);
    expect(Date.parse(first.data![0].created_at)).toBeGreaterThan(Date.parse('2020-01-01'));
    expect(first.data![0].size_bytes).toBe(8);
    expect(names((await list(2, 3)).data)).toEqual(['First']);
    expect(names((await list(3, 4)).data)).toEqual([]);

    const response = await call(
      backend,
      '/rest/v1/shortcut_builds?select=shortcut_name&order=created_at.asc&offset=1&limit=5',
      { headers: { authorization: `Bearer ${await accessToken(user)}` } },
    );
    expect(response.headers.get('content-range')).toBe('1-2/*');
    expect(await response.json()).toEqual([
      { shortcut_name: 'Second' },
      { shortcut_name: 'Third' },
    ]);

    // An update keeps the time of staging.
    const [{ created_at: before }] = first.data!;
    await user.client
      .from('shortcut_builds')
      .update({ created_at: '2001-01-01T00:00:00Z' })
      .eq('shortcut_name', 'Third');
    const again = await list(0, 0);
    expect(again.data![0]).toMatchObject({ shortcut_name: 'Third', created_at: before });
  });

  it('are removed by their owner only', async () => {
    const alices = await insertBuild(alice, 'Mine');
    const byBob = await bob.client.from('shortcut_builds').delete().eq('id', alices).select('id');
    expect(byBob).toMatchObject({ error: null, data: [] });

    const byAlice = await alice.client
      .from('shortcut_builds')
      .delete()
      .eq('id', alices)
      .select('id');
    expect(byAlice).toMatchObject({ error: null, data: [{ id: alices }] });
    const { rows } = await backend.db.query('select 1 from public.shortcut_builds where id = $1', [
      alices,
    ]);
    expect(rows).toEqual([]);
  });

  it.each([
    ['a delete without a filter', 'DELETE', '/rest/v1/shortcut_builds', 400, '21000'],
    ['an unknown order column', 'GET', '/rest/v1/shortcut_builds?order=secret.desc', 400, '42703'],
    [
      'a malformed order',
      'GET',
      '/rest/v1/shortcut_builds?order=created_at.sideways',
      400,
      'PGRST100',
    ],
    ['a negative limit', 'GET', '/rest/v1/shortcut_builds?limit=-1', 400, 'PGRST100'],
    ['a window on a delete', 'DELETE', '/rest/v1/shortcut_builds?id=eq.x&limit=1', 400, 'PGRST100'],
    ['a delete of events', 'DELETE', '/rest/v1/product_events?event_name=eq.x', 403, '42501'],
  ])('refuses %s', async (_, method, path, status, code) => {
    const response = await call(backend, path, {
      method,
      headers: { authorization: `Bearer ${await accessToken(alice)}` },
    });
    expect(response.status).toBe(status);
    expect(await response.json()).toMatchObject({ code });
  });
});
