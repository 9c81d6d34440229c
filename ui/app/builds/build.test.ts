// @vitest-environment happy-dom
// `runBuild` through the rendered page: Validate and Sign & stage, outside the
// native host (downloads) and inside it (the bridge replaced at its boundary).
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { compileWorkflow, createProject } from '../../core';
import { FAKE_STORAGE_URL, FakeCloud, settle } from '../../testing/fake-cloud';
import {
  installFakeBridge,
  removeFakeBridge,
  type CommandHandler,
} from '../../testing/fake-bridge';
import type { TestPage } from '../../testing/start-test-page';
import {
  action,
  captureDownloads,
  nameField,
  notices,
  startWorkspace,
  typeInto,
  type WorkspaceSetup,
} from '../../testing/workspace-page';
import { SIGN_IN_INVITATION } from '../session/transitions';
import { inLocalWorkspace } from '../state';

beforeEach(() => localStorage.clear());
afterEach(() => {
  removeFakeBridge();
  vi.restoreAllMocks();
});

const OUTAGE =
  'Signing is temporarily unavailable because the community signing service rejected the request (HTTP 503 Service Unavailable). Your project is safe. Use Validate or Export now, then retry Sign & Stage later.';
const DOWNLOADS = '/home/ann/Downloads';
const SIGNED_BYTES = [65, 69, 65, 49, 0, 255];

// Two project actions that compile into three Apple actions, so the counts differ.
const project = () => [
  action('v', 'set-variable', { name: 'Greeting', value: 'Hi' }),
  action('r', 'show-result', { text: '{{Greeting}}' }),
];

interface BuildPage extends TestPage {
  revealNotice: ReturnType<typeof vi.fn>;
  setName(name: string): void;
  validate(): Promise<void>;
  sign(): Promise<void>;
}

async function buildPage(setup: WorkspaceSetup = {}): Promise<BuildPage> {
  const page = await startWorkspace({ actions: project(), ...setup });
  const revealNotice = vi.fn();
  page.app.screen.revealNotice = revealNotice;
  // The toolbar's buttons; the build bar's are checked once below.
  const press = (mode: string) => page.click(`.workspace-toolbar [data-build-mode="${mode}"]`);
  return {
    ...page,
    revealNotice,
    setName: (name) => typeInto(nameField(page), name),
    validate: () => press('validate'),
    sign: () => press('sign'),
  };
}

/** The compiled text of the page's current project, as the build makes it. */
function compiledText(page: TestPage): string {
  const { projectName, projectActions, projectWorkflow } = page.app.page;
  return compileWorkflow(createProject(projectName, projectActions, projectWorkflow));
}

function hostCommands(overrides: Record<string, CommandHandler> = {}) {
  const nameOf = (args: Record<string, unknown>) => (args.request as { name: string }).name;
  return installFakeBridge({
    commands: {
      save_unsigned_shortcut: (args) => ({
        path: `${DOWNLOADS}/${nameOf(args)}.unsigned.shortcut`,
      }),
      sign_and_stage_shortcut: (args) => ({
        path: `${DOWNLOADS}/${nameOf(args)}.signed.shortcut`,
        bytes: SIGNED_BYTES,
      }),
      ...overrides,
    },
  });
}

const rejectWith = (text: string) => () => Promise.reject(text);

/** The build's events with their metadata, in the order they were recorded. */
function buildEvents(page: TestPage): [string, unknown][] {
  const names = ['sign_export_attempted', 'validation_succeeded', 'shortcut_signed'];
  return page.cloud
    .events()
    .filter((event) => names.includes(event.event_name))
    .map((event) => [event.event_name, event.metadata]);
}

describe('Validate', () => {
  it('outside the host offers the unsigned file as a download', async () => {
    const downloads = captureDownloads();
    const page = await buildPage();
    page.setName('  Trip: Day 1 ');
    await page.validate();

    expect(page.app.page.projectName).toBe('Trip: Day 1');
    expect(downloads.map((d) => [d.fileName, d.blob.type])).toEqual([
      ['Trip- Day 1.unsigned.shortcut', 'application/octet-stream'],
    ]);
    expect(await downloads[0].blob.text()).toBe(compiledText(page));
    expect(notices(page)).toEqual([
      {
        kind: 'success',
        text: 'Validated 3 Apple actions. Unsigned build saved to Trip- Day 1.unsigned.shortcut.',
      },
    ]);
    expect(page.revealNotice).not.toHaveBeenCalled();
    expect(buildEvents(page)).toEqual([
      ['validation_succeeded', { action_count: 3, build_mode: 'validate' }],
    ]);
  });

  it('inside the host saves through save_unsigned_shortcut and shows the path', async () => {
    const bridge = hostCommands();
    const page = await buildPage();
    await page.validate();
    expect(bridge.invocations('save_unsigned_shortcut')).toEqual([
      { request: { name: 'My iPhone Shortcut', xml: compiledText(page) } },
    ]);
    expect(notices(page)).toEqual([
      {
        kind: 'success',
        text: `Validated 3 Apple actions. Unsigned build saved to ${DOWNLOADS}/My iPhone Shortcut.unsigned.shortcut.`,
      },
    ]);
  });

  it.each<[string, (page: BuildPage) => void, string]>([
    ['an empty name', (page) => page.setName('   '), 'Give the shortcut a name.'],
    [
      'invalid actions',
      (page) => {
        page.app.page.projectActions = [
          action('t', 'text'),
          action('w', 'wait', { seconds: 'soon' }),
        ];
      },
      'Action 1: Text is required. Action 2: Seconds must be a non-negative number.',
    ],
    [
      'an HTTP body that is not JSON',
      (page) => {
        page.app.page.projectActions = [
          action('h', 'http-request', { url: 'https://example.com', body: '{"a":' }),
        ];
      },
      'HTTP JSON body must be valid JSON.',
    ],
  ])('with %s shows "Build needs attention. " and the messages', async (_, spoil, messages) => {
    const downloads = captureDownloads();
    const page = await buildPage();
    spoil(page);
    await page.validate();
    expect(notices(page)).toEqual([{ kind: 'error', text: `Build needs attention. ${messages}` }]);
    expect(page.revealNotice).toHaveBeenCalledTimes(1);
    expect(downloads).toEqual([]);
    expect(buildEvents(page)).toEqual([]);
  });

  it('takes an empty name field as the name, even though export would keep the old one', async () => {
    captureDownloads();
    const page = await buildPage();
    page.setName('  ');
    await page.validate();
    expect(page.app.page.projectName).toBe('');
    expect(nameField(page).value).toBe('');
  });

  it('shows the host’s failure to save as a build failure', async () => {
    hostCommands({
      save_unsigned_shortcut: rejectWith('Windows could not locate the Downloads folder.'),
    });
    const page = await buildPage();
    await page.validate();
    expect(notices(page)).toEqual([
      {
        kind: 'error',
        text: 'Build needs attention. Windows could not locate the Downloads folder.',
      },
    ]);
  });

  it('is what Enter submits: the form’s first submit button is the toolbar’s Validate', async () => {
    captureDownloads();
    const page = await buildPage();
    const form = page.root.querySelector<HTMLFormElement>('#shortcut-form')!;
    const first = form.querySelector<HTMLButtonElement>('[type="submit"]')!;
    expect([first.dataset.buildMode, first.closest('.workspace-toolbar')]).toEqual([
      'validate',
      expect.anything(),
    ]);
    // A submission without a submitting button builds in validate mode.
    form.dispatchEvent(new Event('submit', { bubbles: true, cancelable: true }));
    await settle();
    expect(notices(page)[0].text).toMatch(/^Validated 3 Apple actions\./);
  });

  it('validates from the build bar too', async () => {
    captureDownloads();
    const page = await buildPage();
    await page.click('.build-bar [data-build-mode="validate"]');
    expect(notices(page)[0].text).toMatch(/^Validated 3 Apple actions\./);
  });
});

describe('Sign & stage in the local workspace', () => {
  it('after validation goes to the start screen to sign in, the project kept', async () => {
    const page = await buildPage({ local: true });
    const actions = page.app.page.projectActions;
    await page.sign();
    expect(page.app.page.uiState).toEqual({
      kind: 'signed-out',
      message: `Your project passed validation with 3 Apple actions. ${SIGN_IN_INVITATION}`,
    });
    expect(inLocalWorkspace(page.app.page)).toBe(false);
    expect(page.app.page.projectActions).toBe(actions);
    expect(page.text()).toContain('Your project passed validation with 3 Apple actions.');
    expect(buildEvents(page)).toEqual([
      ['sign_export_attempted', { action_count: 2, local_mode: true }],
      ['validation_succeeded', { action_count: 3, build_mode: 'sign' }],
    ]);
  });

  it('stays in the workspace when validation fails, after recording the attempt', async () => {
    const page = await buildPage({ local: true });
    page.app.page.projectActions = [action('t', 'text')];
    await page.sign();
    expect(page.app.page.uiState.kind).toBe('workspace');
    expect(inLocalWorkspace(page.app.page)).toBe(true);
    expect(notices(page)).toEqual([
      { kind: 'error', text: 'Shortcut was not staged. Action 1: Text is required.' },
    ]);
    expect(page.revealNotice).toHaveBeenCalledTimes(1);
    expect(buildEvents(page)).toEqual([
      ['sign_export_attempted', { action_count: 1, local_mode: true }],
    ]);
  });
});

describe('Sign & stage when signed in', () => {
  it('outside the host stops with the installed-app message and saves nothing', async () => {
    const downloads = captureDownloads();
    const page = await buildPage();
    await page.sign();
    expect(notices(page)).toEqual([
      {
        kind: 'error',
        text: 'Shortcut was not staged. Signing is available in the installed Windows app.',
      },
    ]);
    expect(downloads).toEqual([]);
    expect(page.revealNotice).toHaveBeenCalledTimes(1);
  });

  it('signs through the host, stages the bytes and records the build', async () => {
    const bridge = hostCommands();
    const page = await buildPage();
    page.setName('Trip #2/Home');
    await page.sign();

    expect(bridge.invocations('sign_and_stage_shortcut')).toEqual([
      { request: { name: 'Trip #2-Home', xml: compiledText(page) } },
    ]);
    expect(bridge.invocations('save_unsigned_shortcut')).toEqual([]);
    const [path, stored] = [...page.cloud.objects][0];
    const match = /^user-1\/([0-9a-f-]{36})\/Trip #2-Home\.signed\.shortcut$/.exec(path);
    expect(match).not.toBeNull();
    expect(stored).toEqual({
      bucket: 'shortcut-builds',
      bytes: Uint8Array.from(SIGNED_BYTES),
      options: { contentType: 'application/octet-stream', upsert: false },
    });
    expect(page.cloud.rows('shortcut_builds')).toEqual([
      {
        id: match![1],
        user_id: 'user-1',
        project_id: null,
        shortcut_name: 'Trip #2-Home',
        status: 'signed',
        storage_path: path,
        action_count: 3,
        size_bytes: SIGNED_BYTES.length,
      },
    ]);
    expect(notices(page)).toEqual([
      {
        kind: 'success',
        text: `Validated 3 Apple actions, signed successfully, and staged for iPhone and at ${DOWNLOADS}/Trip #2-Home.signed.shortcut.`,
      },
    ]);
    // The panel for the iPhone: a day-long link to this build, named as the file in Downloads.
    expect(page.cloud.signed).toEqual([
      { path, expiresIn: 86400, options: { download: 'Trip #2-Home.signed.shortcut' } },
    ]);
    expect(page.app.page.phoneLink).toMatchObject({
      userId: 'user-1',
      buildId: match![1],
      fileName: 'Trip #2-Home.signed.shortcut',
      url: `${FAKE_STORAGE_URL}/object/sign/shortcut-builds/user-1/${match![1]}/Trip%20%232-Home.signed.shortcut?token=token-1&download=Trip%20%232-Home.signed.shortcut`,
    });
    // The list shows the new build.
    expect(page.app.page.buildList.items.map((build) => build.id)).toEqual([match![1]]);
    expect(page.revealNotice).not.toHaveBeenCalled();
    expect(buildEvents(page)).toEqual([
      ['sign_export_attempted', { action_count: 2, local_mode: false }],
      ['validation_succeeded', { action_count: 3, build_mode: 'sign' }],
      ['shortcut_signed', { action_count: 3, cloud_staged: true }],
    ]);
  });

  it('links the build to the row of the last cloud backup', async () => {
    hostCommands();
    const page = await buildPage();
    await page.click('#save-cloud-button');
    await page.sign();
    expect(page.cloud.rows('shortcut_builds')).toEqual([
      expect.objectContaining({ project_id: 'project-1' }),
    ]);
  });

  it.each([
    OUTAGE,
    'Signing is temporarily unavailable because the community service returned an HTML error page, not a signed Apple Shortcut. Your project is safe. Use Validate or Export now, then retry Sign & Stage later.',
  ])('saves the unsigned file instead during a signing outage (%#)', async (outage) => {
    const bridge = hostCommands({ sign_and_stage_shortcut: rejectWith(outage) });
    const page = await buildPage();
    await page.sign();
    expect(bridge.invocations('save_unsigned_shortcut')).toEqual([
      { request: { name: 'My iPhone Shortcut', xml: compiledText(page) } },
    ]);
    expect(notices(page)).toEqual([
      {
        kind: 'warning',
        text: `The community signing service is offline, so this Shortcut could not be staged for iPhone yet. Your validated unsigned Shortcut was saved to ${DOWNLOADS}/My iPhone Shortcut.unsigned.shortcut. You can keep editing, export the project, or retry signing later.`,
      },
    ]);
    expect(page.revealNotice).toHaveBeenCalledTimes(1);
    expect(page.cloud.calls.filter((call) => call.startsWith('upload'))).toEqual([]);
    expect(buildEvents(page).map(([name]) => name)).toEqual([
      'sign_export_attempted',
      'validation_succeeded',
    ]);
  });

  it('reports both failures when the unsigned file cannot be saved during an outage', async () => {
    hostCommands({
      sign_and_stage_shortcut: rejectWith(OUTAGE),
      save_unsigned_shortcut: rejectWith('Windows could not locate the Downloads folder.'),
    });
    const page = await buildPage();
    await page.sign();
    expect(notices(page)).toEqual([
      {
        kind: 'error',
        text: 'Signing is offline, and the unsigned backup could not be saved. Windows could not locate the Downloads folder.',
      },
    ]);
    expect(page.revealNotice).toHaveBeenCalledTimes(1);
  });

  it.each([
    'Signing service could not be reached: Connection refused',
    'Could not stage the signed Shortcut: Permission denied',
    'Windows could not locate the Downloads folder.',
  ])('saves no unsigned file for a sign failure that is no outage: %s', async (failure) => {
    const bridge = hostCommands({ sign_and_stage_shortcut: rejectWith(failure) });
    const page = await buildPage();
    await page.sign();
    expect(bridge.invocations('save_unsigned_shortcut')).toEqual([]);
    expect(notices(page)).toEqual([{ kind: 'error', text: `Shortcut was not staged. ${failure}` }]);
  });

  it.each<[string, Partial<FakeCloud>, string, number]>([
    [
      'upload',
      { uploadError: { message: 'The resource already exists' } },
      'The resource already exists',
      0,
    ],
    [
      'build row',
      { buildInsertError: { message: 'new row violates row-level security policy' } },
      'new row violates row-level security policy',
      1,
    ],
  ])(
    'shows a failed %s after signing as "Shortcut was not staged. …"',
    async (_, failure, message, removals) => {
      hostCommands();
      const page = await buildPage({ cloud: Object.assign(new FakeCloud(), failure) });
      await page.sign();
      expect(notices(page)).toEqual([
        { kind: 'error', text: `Shortcut was not staged. ${message}` },
      ]);
      expect(page.revealNotice).toHaveBeenCalledTimes(1);
      expect(page.cloud.objects.size).toBe(0);
      expect(page.cloud.removed).toHaveLength(removals);
      expect(buildEvents(page).map(([name]) => name)).not.toContain('shortcut_signed');
    },
  );

  it('disables only the pressed button while the build runs', async () => {
    let answer: (value: unknown) => void = () => undefined;
    hostCommands({ sign_and_stage_shortcut: () => new Promise((resolve) => (answer = resolve)) });
    const page = await buildPage();
    const button = (selector: string) => page.root.querySelector<HTMLButtonElement>(selector)!;
    await page.sign();
    expect(button('.workspace-toolbar [data-build-mode="sign"]').disabled).toBe(true);
    expect(button('.workspace-toolbar [data-build-mode="validate"]').disabled).toBe(false);
    expect(button('.build-bar [data-build-mode="sign"]').disabled).toBe(false);

    answer({ path: `${DOWNLOADS}/x.signed.shortcut`, bytes: SIGNED_BYTES });
    await settle();
    expect(button('.workspace-toolbar [data-build-mode="sign"]').disabled).toBe(false);
    expect(notices(page)[0].kind).toBe('success');
  });

  it('puts the workspace back with its result when it completes after sign-out', async () => {
    let answer: (value: unknown) => void = () => undefined;
    hostCommands({ sign_and_stage_shortcut: () => new Promise((resolve) => (answer = resolve)) });
    const page = await buildPage();
    const session = (page.app.page.uiState as { session: unknown }).session;
    await page.sign();
    page.cloud.announce('SIGNED_OUT', null);
    expect(page.app.page.uiState.kind).toBe('signed-out');

    answer({ path: `${DOWNLOADS}/x.signed.shortcut`, bytes: SIGNED_BYTES });
    await settle();
    expect(page.app.page.uiState).toMatchObject({ kind: 'workspace', session });
  });
});
