// Hostile input through the real bridge: every call settles, and the window keeps
// answering while a command is pointed at something that never ends.
import { execFileSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { createServer, type Server, type Socket } from 'node:net';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { loadBuildSettings } from '../../config/load-settings';
import { callHost } from '../support/host-api';
import { exitStatusWrapper, NativeHarness, until, useLaunchedApp } from '../support/native-app';
import type { Session } from '../support/webdriver';

const SHORTCUT_XML = `<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>WFWorkflowActions</key><array><dict>
<key>WFWorkflowActionIdentifier</key><string>is.workflow.actions.comment</string>
</dict></array></dict></plist>
`;
const NOT_UNDERSTOOD = 'The host did not understand the request.';

// Fails instead of waiting for the test's own time-out when the window hangs.
async function within<T>(ms: number, what: string, promise: Promise<T>): Promise<T> {
  let timer: NodeJS.Timeout | undefined;
  const deadline = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} took longer than ${ms} ms.`)), ms);
  });
  try {
    return await Promise.race([promise, deadline]);
  } finally {
    clearTimeout(timer);
  }
}

// Sends a bridge request without waiting for it; its outcome lands in window[slot].
function startRequest(session: Session, slot: string, message: unknown): Promise<unknown> {
  return session.execute(
    `const [slot, message] = arguments;
     window[slot] = 'pending';
     window.__FLOWKILN_BRIDGE__.request(message).then(
       () => { window[slot] = 'resolved'; },
       (error) => { window[slot] = 'rejected: ' + error; });`,
    slot,
    message,
  );
}

function outcome(session: Session, slot: string): Promise<string> {
  return session.execute<string>('return window[arguments[0]]', slot);
}

// Another command answers, and does its work: the window is not held.
async function anotherCommandAnswers(
  session: Session,
  downloads: string,
  name: string,
): Promise<void> {
  const answer = await within(
    10000,
    'another command',
    callHost(session, 'invokeCommand', 'save_unsigned_shortcut', {
      request: { name, xml: SHORTCUT_XML },
    }),
  );
  expect(answer).toEqual({ path: join(downloads, `${name}.unsigned.shortcut`) });
}

describe('requests the host cannot read', () => {
  const app = useLaunchedApp();

  // The unpaired surrogate is made inside the page, as a page string would hold it.
  it.each([
    [
      'a project name',
      { kind: 'invoke', command: 'save_project', args: { request: { name: 'LONE', json: '{}' } } },
    ],
    ['a path', { kind: 'invoke', command: 'read_project', args: { path: '/tmp/LONE.json' } }],
    ['a command name', { kind: 'invoke', command: 'LONE', args: {} }],
    ['an event name', { kind: 'listen', event: 'LONE' }],
  ])('settle with the host’s sentence for an unpaired surrogate in %s', async (_, message) => {
    const settled = await within(
      10000,
      'the answer',
      app.session().evaluate<string>(
        `const [text] = args;
         const message = JSON.parse(text.replaceAll('LONE', String.fromCharCode(0xd800)));
         return window.__FLOWKILN_BRIDGE__.request(message).then(
           () => 'resolved', (error) => 'rejected: ' + error);`,
        JSON.stringify(message),
      ),
    );
    expect(settled).toBe(`rejected: ${NOT_UNDERSTOOD}`);
    expect(readdirSync(app.harness.profile.downloads)).toEqual([]);
  });
});

describe('read_project pointed at a FIFO', () => {
  const app = useLaunchedApp();

  it('refuses it at once while the window keeps answering', async () => {
    const { home, downloads } = app.harness.profile;
    const fifo = join(home, 'waiting.json');
    execFileSync('mkfifo', [fifo]);
    await startRequest(app.session(), 'fifoAnswer', {
      kind: 'invoke',
      command: 'read_project',
      args: { path: fifo },
    });
    await anotherCommandAnswers(app.session(), downloads, 'Beside the FIFO');
    const refusal = await until(
      async () => {
        const answer = await outcome(app.session(), 'fifoAnswer');
        return answer === 'pending' ? undefined : answer;
      },
      'the refusal',
      10000,
    );
    expect(refusal).toBe('rejected: The selected project could not be opened.');
  });
});

// The application signs at its built-in endpoint; a silent service stands there.
describe('a signing request waiting on a silent service', () => {
  const harness = new NativeHarness();
  const endpoint = new URL(loadBuildSettings().FLOWKILN_SIGNING_ENDPOINT);
  let server: Server;
  // Connections that carry a signing request; the page's other calls to the
  // same host (its backend) are left unanswered as well.
  const signing = new Set<Socket>();
  const open = new Set<Socket>();

  beforeAll(async () => {
    server = createServer((socket) => {
      open.add(socket);
      let received = '';
      socket.on('data', (chunk) => {
        received += chunk.toString();
        if (received.startsWith(`POST ${endpoint.pathname} `)) signing.add(socket);
      });
      socket.on('close', () => {
        open.delete(socket);
        signing.delete(socket);
      });
      socket.on('error', () => undefined);
    });
    // The configured signing port must be free for this test, as for the stand-in's.
    await new Promise<void>((done, reject) => {
      server.once('error', reject);
      server.listen(Number(endpoint.port), endpoint.hostname, done);
    });
    await harness.start();
  });

  afterAll(async () => {
    for (const socket of open) socket.destroy();
    await new Promise<void>((done) => server.close(() => done()));
    await harness.stop();
  });

  it('keeps the window answering, and closing the window does not wait for it', async () => {
    const { home, downloads } = harness.profile;
    const { wrapper, exitStatus } = exitStatusWrapper(home);
    const session = await harness.launch([], wrapper);
    try {
      await startRequest(session, 'signAnswer', {
        kind: 'invoke',
        command: 'sign_and_stage_shortcut',
        args: { request: { name: 'Waiting', xml: SHORTCUT_XML } },
      });
      await until(() => (signing.size === 1 ? true : undefined), 'the signing request', 10000);

      await anotherCommandAnswers(session, downloads, 'Beside the signing');
      expect(await outcome(session, 'signAnswer')).toBe('pending');

      // The service's silence would hold the call for a minute; closing takes seconds.
      await session.closeWindow().catch(() => undefined);
      const code = await exitStatus(10000);
      expect(code).toBe('0');
      await until(() => (signing.size === 0 ? true : undefined), 'the request to be dropped', 5000);
      expect(readdirSync(downloads)).toEqual(['Beside the signing.unsigned.shortcut']);
    } finally {
      await session.close();
    }
  });
});
