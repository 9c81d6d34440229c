// The draft in the real window: every process of the application is killed a
// second after the last key, and the next start opens the same project.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { NativeHarness, until } from '../support/native-app';
import { shown, type Session } from '../support/webdriver';

const harness = new NativeHarness();

beforeAll(() => harness.start());
afterAll(() => harness.stop());

/** Every process below `root`: the application and the web and network processes it started. */
function descendants(root: number): number[] {
  const children = new Map<number, number[]>();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat: string;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue; // ended meanwhile
    }
    // The parent's pid is the second field after the command name in brackets.
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
  }
  const found: number[] = [];
  const walk = (pid: number) => {
    for (const child of children.get(pid) ?? []) {
      found.push(child);
      walk(child);
    }
  };
  walk(root);
  return found;
}

async function click(session: Session, selector: string): Promise<void> {
  await shown(session, selector);
  await session.execute(`document.querySelector(arguments[0]).click()`, selector);
}

/**
 * Types the text one key at a time, as input events a few milliseconds apart,
 * after the field's text or in place of it.
 */
async function typeKeys(
  session: Session,
  selector: string,
  text: string,
  replace = false,
): Promise<void> {
  await session.evaluate(
    `const field = document.querySelector(args[0]);
     field.focus();
     if (args[2]) field.value = '';
     for (const key of args[1]) {
       field.value += key;
       field.dispatchEvent(new Event('input', { bubbles: true }));
       await new Promise((resolve) => setTimeout(resolve, 30));
     }`,
    selector,
    text,
    replace,
  );
}

/** Exports the project and gives the file's bytes, once its notice shows. */
async function exported(session: Session, name: string): Promise<Buffer> {
  const path = join(harness.profile.downloads, `${name}.stepwright.json`);
  await session.execute(`document.querySelector('.workspace-card [role].notice')?.remove()`);
  await click(session, '#export-project-button');
  await until(
    async () =>
      (await session.execute<string | null>(
        `return document.querySelector('.workspace-card [role].notice.success')?.textContent ?? null`,
      )) === `Project exported to ${path}.`
        ? true
        : undefined,
    'the export notice',
  );
  return readFileSync(path);
}

it('keeps the project when every process is killed a second after the last key', async () => {
  const first = await harness.launch();
  await click(first, '#try-button');
  await typeKeys(first, '.action-card [data-action-field="text"]', ' — typed before the kill');
  await first.execute(`document.querySelector('#new-action-kind').value = 'comment'`);
  await click(first, '#add-action-button');
  await first.execute(
    `[...document.querySelectorAll('.action-card')].at(-1).querySelector('[data-direction="-1"]').click()`,
  );
  // Exported before the last keys, so that the second before the kill holds
  // no write but the draft's own: the name is all that changes after it.
  const sampleName = await first.execute<string>(
    `return document.querySelector('#shortcut-name').value`,
  );
  const beforeName = JSON.parse((await exported(first, sampleName)).toString('utf8'));
  await typeKeys(first, '#shortcut-name', 'Killed mid-edit', true);
  const lastKey = Date.now();
  const before = JSON.stringify({ ...beforeName, name: 'Killed mid-edit' }, null, 2);

  await new Promise((resolve) => setTimeout(resolve, Math.max(0, lastKey + 1000 - Date.now())));
  const processes = descendants(harness.driverPid!);
  expect(processes.length).toBeGreaterThanOrEqual(3);
  for (const pid of processes) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // Ended with its parent already.
    }
  }
  await first.close().catch(() => undefined);

  const second = await harness.launch();
  try {
    await click(second, '#try-button');
    const notice = await second.execute<string>(
      `return document.querySelector('.workspace-card [role].notice.success').textContent`,
    );
    expect(notice).toBe('Restored “Killed mid-edit” with 3 actions, as you left it.');
    const after = await exported(second, 'Killed mid-edit');
    expect(after.toString('utf8')).toBe(before);
    expect(JSON.parse(after.toString('utf8'))).toMatchObject({
      name: 'Killed mid-edit',
      actions: [
        { kind: 'text', params: { text: 'Built on Windows — typed before the kill' } },
        { kind: 'comment' },
        { kind: 'show-result' },
      ],
    });
  } finally {
    await second.close();
  }
});
