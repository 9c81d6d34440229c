// What the X server knows about a window: for checks the page cannot see
// (the window's title, place, minimum size and icon).
import { execFileSync } from 'node:child_process';

// The title the host gives its main window, whatever the page's title.
export const MAIN_WINDOW_TITLE = 'Flowkiln — Build Apple Shortcuts for iPhone';

export interface X11Window {
  id: string;
  title: string;
  width: number;
  height: number;
  x: number;
  y: number;
}

// The window tree as `xwininfo -root -tree` prints it. It asks for each window
// in turn, so a window that goes away meanwhile (a process ending) fails the
// walk: the walk is then taken again.
function windowTree(display: string): string {
  for (let attempt = 1; ; attempt++) {
    try {
      return execFileSync('xwininfo', ['-root', '-tree'], {
        env: { ...process.env, DISPLAY: display },
        encoding: 'utf8',
        stdio: ['ignore', 'pipe', 'pipe'],
      });
    } catch (error) {
      if (attempt === 5) throw error;
    }
  }
}

// Top-level windows with a title, as `xwininfo -root -tree` lists them.
export function topLevelWindows(display: string): X11Window[] {
  const tree = windowTree(display);
  const windows: X11Window[] = [];
  const line = /^\s+(0x[0-9a-f]+) "(.*)": \(.*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/;
  for (const text of tree.split('\n')) {
    const match = line.exec(text);
    if (!match) continue;
    const [, id, title, width, height, x, y] = match;
    windows.push({ id, title, width: +width, height: +height, x: +x, y: +y });
  }
  return windows;
}

export function windowProperties(display: string, id: string, ...names: string[]): string {
  // -len: the 256-pixel icon is longer than xprop prints by default.
  return execFileSync('xprop', ['-len', '1000000', '-id', id, ...names], {
    env: { ...process.env, DISPLAY: display },
    encoding: 'utf8',
  });
}

export function screenSize(display: string): { width: number; height: number } {
  const info = execFileSync('xwininfo', ['-root'], {
    env: { ...process.env, DISPLAY: display },
    encoding: 'utf8',
  });
  const width = /Width: (\d+)/.exec(info)?.[1];
  const height = /Height: (\d+)/.exec(info)?.[1];
  return { width: Number(width), height: Number(height) };
}

// A key pressed on the keyboard, to the window's focused element: "Escape",
// "F8", "shift+F8" (xdotool's names).
export function pressKey(display: string, id: string, key: string): void {
  const env = { ...process.env, DISPLAY: display };
  execFileSync('xdotool', ['windowfocus', '--sync', id], { env });
  execFileSync('xdotool', ['key', '--window', id, key], { env });
}

// A press of the left button at one point of the window, moved in steps to
// another and let go there, as a user drags (points in the window's pixels).
export function dragPointer(
  display: string,
  id: string,
  from: { x: number; y: number },
  to: { x: number; y: number },
): void {
  const env = { ...process.env, DISPLAY: display };
  const move = (x: number, y: number) =>
    execFileSync(
      'xdotool',
      ['mousemove', '--window', id, String(Math.round(x)), String(Math.round(y))],
      {
        env,
      },
    );
  move(from.x, from.y);
  execFileSync('xdotool', ['mousedown', '1'], { env });
  for (let step = 1; step <= 8; step += 1) {
    move(from.x + ((to.x - from.x) * step) / 8, from.y + ((to.y - from.y) * step) / 8);
    pause(30);
  }
  execFileSync('xdotool', ['mouseup', '1'], { env });
}

// What a user does to cancel a dialog.
export function pressEscape(display: string, id: string): void {
  pressKey(display, id, 'Escape');
}

// These helpers are synchronous, like the xdotool calls around them.
function pause(ms: number): void {
  Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, ms);
}

// What a user does to pick a file: type its path into the dialog's location
// field and confirm. The field's completion may take the first Return, so
// Return is pressed again while the dialog is still there.
export function chooseFile(display: string, id: string, path: string): void {
  const env = { ...process.env, DISPLAY: display };
  // A dialog that has just been mapped may not take keys yet.
  pause(500);
  execFileSync('xdotool', ['windowfocus', '--sync', id], { env });
  execFileSync('xdotool', ['key', '--window', id, 'ctrl+l'], { env });
  execFileSync('xdotool', ['type', '--window', id, '--delay', '20', path], { env });
  const open = () => topLevelWindows(display).some((window) => window.id === id);
  for (let attempt = 0; attempt < 5; attempt += 1) {
    pause(500);
    if (!open()) return;
    try {
      execFileSync('xdotool', ['key', '--window', id, 'Return'], { env, stdio: 'pipe' });
    } catch (error) {
      // The earlier Return may close the dialog between the look and the key.
      if (open()) throw error;
      return;
    }
  }
}
