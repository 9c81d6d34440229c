// A program's first paint on screen, under Xvfb, as paint-watch (paint-watch.c)
// sees it: started directly, as a user starts it, in milliseconds from its start.
import { execFile } from 'node:child_process';
import { CPU_PAINTING, machineHasGpu, type NativeHarness } from '../../e2e/support/native-app';

/** The reference for start-up and memory (bare-webview.c). */
export const BARE_WINDOW = process.env.BARE_WEBVIEW ?? 'build/bench/bare-webview';
export const PAINT_WATCH = process.env.PAINT_WATCH ?? 'build/bench/paint-watch';

/** Whether the application paints on the CPU here: it does without a GPU (shell/gtk/web_painter.hpp). */
export const APPLICATION_PAINTS_ON_CPU = !machineHasGpu();

/** What has a bare window paint as the application does on this machine. */
export const AS_THE_APPLICATION_PAINTS: Record<string, string> = APPLICATION_PAINTS_ON_CPU
  ? CPU_PAINTING
  : {};

// The screen's centre shows near-white content: the bare window's page, or the
// application's card (the loading screen's, centred in the window), which is
// lighter than the page's background around it.
export interface OnScreen {
  firstPaint: number;
  startScreen?: number;
}

/** `command` under paint-watch, which waits for `watch` (see paint-watch.c), with `env` added. */
export async function onScreen(
  harness: NativeHarness,
  command: string[],
  watch: string[] = [],
  env: Record<string, string> = {},
): Promise<OnScreen> {
  const args = [...watch, '--', ...command];
  const output = await new Promise<string>((resolve, reject) => {
    execFile(
      PAINT_WATCH,
      args,
      {
        env: {
          PATH: process.env.PATH ?? '/usr/bin:/bin',
          DISPLAY: harness.display,
          ...harness.profile.env,
          ...env,
        },
      },
      (error, stdout) =>
        error ? reject(new Error(`The window never painted: ${error.message}`)) : resolve(stdout),
    );
  });
  const figure = (name: string) => {
    const match = new RegExp(`^${name} ([\\d.]+)$`, 'm').exec(output);
    return match ? Number(match[1]) : undefined;
  };
  const firstPaint = figure('first-paint');
  if (firstPaint === undefined) throw new Error(`paint-watch said: ${output}`);
  return { firstPaint, startScreen: figure('start-screen') };
}
