// The account's builds with the real client against the local stand-in of the
// backend: links a phone can fetch, the list newest first, and removal.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  signedInUser,
  type SignedInUser,
  startWithTwoUsers,
  type TestBackend,
} from '../../backend/local/test-support';
import {
  BUILD_LINK_SECONDS,
  createBuildLink,
  deleteBuild,
  listBuilds,
  signedFileName,
  stageSignedBuild,
} from './builds';

let backend: TestBackend;
let alice: SignedInUser;
let bob: SignedInUser;

beforeAll(async () => {
  ({ backend, alice, bob } = await startWithTwoUsers());
}, 120_000);

afterAll(async () => {
  await backend?.stop();
});

const BYTES = Uint8Array.from([65, 69, 65, 49, 0, 1, 254, 255, 10, 13]);

const stage = (user: SignedInUser, name: string, actionCount = 3, bytes = BYTES) =>
  stageSignedBuild(user.client, { name, bytes, actionCount, projectId: undefined });

async function objectExists(path: string): Promise<boolean> {
  const { rows } = await backend.db.query(
    "select 1 from storage.objects where bucket_id = 'shortcut-builds' and name = $1",
    [path],
  );
  return rows.length > 0;
}

async function rowExists(id: string): Promise<boolean> {
  const { rows } = await backend.db.query('select 1 from public.shortcut_builds where id = $1', [
    id,
  ]);
  return rows.length > 0;
}

/** The file name a response gives its attachment. */
function attachmentName(response: Response): string | undefined {
  const disposition = response.headers.get('content-disposition') ?? '';
  if (!disposition.startsWith('attachment')) return undefined;
  const encoded = /filename\*=UTF-8''([^;]+)/.exec(disposition)?.[1];
  return encoded === undefined
    ? /filename="([^"]*)"/.exec(disposition)?.[1]
    : decodeURIComponent(encoded);
}

describe('createBuildLink', () => {
  it.each(['Morning Routine', 'Track #1', 'Sale 100%', 'Café & Co; a+b=c', 'Ünïcödé 🚀'])(
    'gives a link to “%s” that anyone can fetch for a day, as the signed file',
    async (name) => {
      const staged = await stage(alice, name);
      const before = Date.now();
      const link = await createBuildLink(alice.client, staged.path, signedFileName(name));
      const expires = Date.parse(link.expiresAt);
      expect(expires).toBeGreaterThanOrEqual(before + BUILD_LINK_SECONDS * 1000);
      expect(expires).toBeLessThanOrEqual(Date.now() + BUILD_LINK_SECONDS * 1000);
      expect(link.url.startsWith(`${backend.url}/storage/v1/object/sign/shortcut-builds/`)).toBe(
        true,
      );

      // No key, no account: what a phone's camera has.
      const response = await fetch(link.url);
      expect(response.status).toBe(200);
      expect(response.headers.get('content-type')).toBe('application/octet-stream');
      expect(attachmentName(response)).toBe(`${name}.signed.shortcut`);
      expect(new Uint8Array(await response.arrayBuffer())).toEqual(BYTES);
    },
  );

  it('refuses another user’s build and a build that is gone with the backend’s sentence', async () => {
    const bobs = await stage(bob, 'Private');
    await expect(
      createBuildLink(alice.client, bobs.path, 'x.signed.shortcut'),
    ).rejects.toMatchObject({ message: 'Object not found' });
    const gone = `${alice.id}/${crypto.randomUUID()}/Gone.signed.shortcut`;
    await expect(createBuildLink(alice.client, gone, 'x.signed.shortcut')).rejects.toMatchObject({
      message: 'Object not found',
    });
  });
});

describe('listBuilds', () => {
  it('pages through the user’s own builds newest first, each with its size', async () => {
    const user = await signedInUser(backend);
    await stage(bob, 'Not mine');
    expect(await listBuilds(user.client, 0, 20)).toEqual({ builds: [], hasMore: false });

    const staged = [];
    for (const [name, size] of [
      ['One', 1],
      ['Two', 2],
      ['Three', 3],
    ] as const) {
      staged.push(await stage(user, name, size + 10, BYTES.slice(0, size)));
    }
    const first = await listBuilds(user.client, 0, 2);
    expect(first.hasMore).toBe(true);
    expect(first.builds).toEqual([
      {
        id: staged[2].buildId,
        name: 'Three',
        createdAt: expect.any(String),
        actionCount: 13,
        sizeBytes: 3,
        storagePath: staged[2].path,
      },
      expect.objectContaining({ name: 'Two', sizeBytes: 2 }),
    ]);
    expect(Date.parse(first.builds[0].createdAt)).toBeGreaterThan(
      Date.parse(first.builds[1].createdAt),
    );
    const rest = await listBuilds(user.client, 2, 2);
    expect(rest).toEqual({ builds: [expect.objectContaining({ name: 'One' })], hasMore: false });
  });

  it('shows no size for a row written without one', async () => {
    const user = await signedInUser(backend);
    const staged = await stage(user, 'Old');
    await backend.db.query('update public.shortcut_builds set size_bytes = null where id = $1', [
      staged.buildId,
    ]);
    const { builds } = await listBuilds(user.client, 0, 20);
    expect(builds[0].sizeBytes).toBeUndefined();
  });
});

describe('deleteBuild', () => {
  it('removes the object, then the row; an object already gone still lets the row go', async () => {
    const user = await signedInUser(backend);
    const kept = await stage(user, 'Kept');
    const doomed = await stage(user, 'Doomed');
    const { builds } = await listBuilds(user.client, 0, 20);
    const target = builds.find((build) => build.id === doomed.buildId)!;

    await deleteBuild(user.client, target);
    expect([await objectExists(doomed.path), await rowExists(doomed.buildId)]).toEqual([
      false,
      false,
    ]);
    expect((await listBuilds(user.client, 0, 20)).builds.map((b) => b.name)).toEqual(['Kept']);

    // A row whose object was removed before (a delete cut short).
    await user.client.storage.from('shortcut-builds').remove([kept.path]);
    await deleteBuild(user.client, { id: kept.buildId, storagePath: kept.path });
    expect(await rowExists(kept.buildId)).toBe(false);
  });

  it('leaves another user’s object and row as they are', async () => {
    const bobs = await stage(bob, 'Bob’s');
    await deleteBuild(alice.client, { id: bobs.buildId, storagePath: bobs.path });
    expect([await objectExists(bobs.path), await rowExists(bobs.buildId)]).toEqual([true, true]);
  });
});
