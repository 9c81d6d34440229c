// The project file and signing commands through stepwright-invoke, the developer
// tool that runs them through the real dispatcher, with a temporary HOME and the
// local signing stand-in on a free port, where the tool's signing overrides point.
import { execFile, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { SigningMode } from '../backend/local/signing-api';
import { startTestBackend, type TestBackend } from '../backend/local/test-support';
import {
  compileWorkflow,
  createSampleProject,
  parseProject,
  sanitizeFileName,
  serializeProject,
} from '../ui/core';

const repoRoot = resolve(import.meta.dirname, '..');
const buildDir = resolve(repoRoot, process.env.STEPWRIGHT_BUILD_DIR ?? 'build/host');
const invokeBinary = join(buildDir, 'stepwright-invoke');
const run = promisify(execFile);

type Answer = { ok: unknown } | { error: string };

let home: string;
let downloads: string;
let backend: TestBackend;

// Asynchronous, so that the stand-in in this process can answer while the tool waits.
async function invoke(
  command: string,
  args: unknown,
  env: NodeJS.ProcessEnv = {},
): Promise<Answer> {
  const { stdout } = await run(invokeBinary, [command, JSON.stringify(args)], {
    env: {
      ...process.env,
      HOME: home,
      STEPWRIGHT_SIGNING_ENDPOINT: `${backend.url}/sign`,
      STEPWRIGHT_SIGNING_ORIGIN: backend.url,
      ...env,
    },
    maxBuffer: 64 * 1024 * 1024,
  });
  expect(stdout.endsWith('\n') && !stdout.slice(0, -1).includes('\n')).toBe(true);
  return JSON.parse(stdout) as Answer;
}

function outage(tail: string): string {
  return `Signing is temporarily unavailable because ${tail}. Your project is safe. Use Validate or Export now, then retry Sign & Stage later.`;
}

beforeAll(async () => {
  if (!existsSync(invokeBinary))
    throw new Error(`Build stepwright-invoke first: ${invokeBinary} is missing.`);
  home = mkdtempSync(join(tmpdir(), 'flowkiln-invoke-'));
  downloads = join(home, 'Downloads');
  mkdirSync(downloads);
  backend = await startTestBackend();
});

afterAll(async () => {
  await backend?.stop();
  if (home) rmSync(home, { recursive: true, force: true });
});

describe('project files', () => {
  it('exports the page’s project text and reads it back unchanged', async () => {
    const project = createSampleProject();
    const name = sanitizeFileName(`${project.name}: “copy”`);
    const json = serializeProject(project);
    const path = join(downloads, `${name}.stepwright.json`);

    expect(await invoke('save_project', { request: { name, json } })).toEqual({ ok: { path } });
    expect(readFileSync(path, 'utf8')).toBe(json);

    const read = await invoke('read_project', { path });
    expect(read).toEqual({ ok: json });
    expect(parseProject((read as { ok: string }).ok)).toEqual(project);
  });

  it('keeps a byte-order mark and refuses what is not a project file', async () => {
    const withMark = join(home, 'marked.JSON');
    writeFileSync(withMark, '\uFEFF{"format":"quillmoor-shortcut-project"}');
    const notes = join(home, 'notes.txt');
    writeFileSync(notes, '{}');
    const latin1 = join(home, 'latin1.json');
    writeFileSync(latin1, Buffer.from([0x63, 0x61, 0x66, 0xe9]));

    expect(await invoke('read_project', { path: withMark })).toEqual({
      ok: '\uFEFF{"format":"quillmoor-shortcut-project"}',
    });
    expect(await invoke('read_project', { path: notes })).toEqual({
      error: 'Choose a Stepwright JSON project.',
    });
    expect(await invoke('read_project', { path: join(home, 'missing.json') })).toEqual({
      error: 'The selected project could not be opened.',
    });
    expect(await invoke('read_project', { path: latin1 })).toEqual({
      error: 'Could not read the project: the file is not valid UTF-8 text',
    });
  });

  it('reads a file’s bytes as base64, shortcuts included, with the project checks', async () => {
    const xml = compileWorkflow(createSampleProject());
    expect(await invoke('save_unsigned_shortcut', { request: { name: 'Bytes', xml } })).toEqual({
      ok: { path: join(downloads, 'Bytes.unsigned.shortcut') },
    });
    const binary = join(home, 'binary.plist');
    const bytes = Buffer.from([0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, 0x00, 0xff]);
    writeFileSync(binary, bytes);

    expect(
      await invoke('read_file_bytes', { path: join(downloads, 'Bytes.unsigned.shortcut') }),
    ).toEqual({ ok: Buffer.from(xml).toString('base64') });
    expect(await invoke('read_file_bytes', { path: binary })).toEqual({
      ok: bytes.toString('base64'),
    });
    expect(await invoke('read_file_bytes', { path: join(home, 'notes.txt') })).toEqual({
      error: 'Choose a Flowkiln project or a shortcut.',
    });
    expect(await invoke('read_file_bytes', { path: join(home, 'gone.shortcut') })).toEqual({
      error: 'The selected project could not be opened.',
    });
  });

  it('takes the arguments from standard input, where a project at the size limit fits', () => {
    // Far more than one command-line argument may carry (128 KiB on Linux).
    const head = '{"format":"quillmoor-shortcut-project","name":"';
    const json = head + 'n'.repeat(2_000_000 - head.length - 2) + '"}';
    const save = (text: string): Answer =>
      JSON.parse(
        execFileSync(invokeBinary, ['save_project', '-'], {
          input: JSON.stringify({ request: { name: 'Limit', json: text } }),
          env: { ...process.env, HOME: home },
          maxBuffer: 64 * 1024 * 1024,
        }).toString('utf8'),
      ) as Answer;
    const path = join(downloads, 'Limit.stepwright.json');
    expect(save(json)).toEqual({ ok: { path } });
    expect(readFileSync(path, 'utf8')).toBe(json);
    expect(save(json + ' ')).toEqual({ error: 'The project is too large to export.' });
  });

  it('reports the first failing check and writes nothing', async () => {
    const cases: Array<[{ name: string; json: string }, string]> = [
      [
        { name: 'a:b', json: 'not json' },
        'The shortcut name contains characters Windows does not allow.',
      ],
      [
        { name: 'Plan', json: '{"format":"quillmoor-shortcut-project"} x' },
        'The project JSON is invalid.',
      ],
      [
        { name: 'Plan', json: '{"format":"Quillmoor-shortcut-project"}' },
        'The project format is invalid.',
      ],
    ];
    for (const [request, error] of cases) {
      expect(await invoke('save_project', { request })).toEqual({ error });
    }
    expect(existsSync(join(downloads, 'Plan.stepwright.json'))).toBe(false);
  });
});

describe('signing and staging', () => {
  const xml = compileWorkflow(createSampleProject());

  it('posts the shortcut to the service and stages the signed file', async () => {
    backend.signing.current = { mode: 'signed' };
    const answer = await invoke('sign_and_stage_shortcut', {
      request: { name: 'Morning “run”', xml },
    });

    const path = join(downloads, 'Morning “run”.signed.shortcut');
    expect(answer).toEqual({ ok: { path, bytes: expect.any(Array) } });
    const bytes = Buffer.from((answer as { ok: { bytes: number[] } }).ok.bytes);
    expect(bytes.subarray(0, 4).toString('ascii')).toBe('AEA1');
    expect(readFileSync(path).equals(bytes)).toBe(true);

    const origin = backend.url;
    expect(backend.signing.last?.headers).toEqual({
      'user-agent': 'cherri/1.0',
      origin,
      referer: `${origin}/`,
      'content-type': 'application/json',
    });
    expect(backend.signing.last?.body).toBe(
      JSON.stringify({ shortcutName: 'Morning “run”', shortcut: xml }),
    );
  });

  it('names each failure of the service', async () => {
    const cases: Array<[SigningMode, string]> = [
      [
        { mode: 'rejected', status: 503 },
        outage('the community signing service rejected the request (HTTP 503 Service Unavailable)'),
      ],
      [
        { mode: 'rejected', status: 599 },
        outage(
          'the community signing service rejected the request (HTTP 599 <unknown status code>)',
        ),
      ],
      [
        { mode: 'html' },
        outage('the community service returned an HTML error page, not a signed Apple Shortcut'),
      ],
      [
        { mode: 'json' },
        outage('the community service returned a JSON error response, not a signed Apple Shortcut'),
      ],
      [
        { mode: 'unrecognized' },
        outage(
          'the community service returned an unrecognized response, not a signed Apple Shortcut',
        ),
      ],
      [
        { mode: 'empty' },
        outage('the community service returned an empty response, not a signed Apple Shortcut'),
      ],
    ];
    for (const [mode, error] of cases) {
      backend.signing.current = mode;
      expect(
        await invoke('sign_and_stage_shortcut', { request: { name: 'Refused', xml } }),
      ).toEqual({ error });
    }
    expect(existsSync(join(downloads, 'Refused.signed.shortcut'))).toBe(false);
  });

  it('stages nothing when the profile has no Downloads folder', async () => {
    backend.signing.current = { mode: 'signed' };
    backend.signing.last = null;
    const bare = mkdtempSync(join(tmpdir(), 'flowkiln-invoke-bare-'));
    try {
      expect(
        await invoke(
          'sign_and_stage_shortcut',
          { request: { name: 'Daily', xml } },
          { HOME: bare },
        ),
      ).toEqual({
        error: 'The system could not locate the Downloads folder.',
      });
      expect(backend.signing.last).not.toBeNull();
    } finally {
      rmSync(bare, { recursive: true, force: true });
    }
  });
});
