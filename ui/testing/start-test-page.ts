// Starts the real page (state, operations and views) in the test's DOM.
import type { App } from '../app/app';
import { stopDraftSaving } from '../app/project/draft-saving';
import { startPage } from '../app/start';
import { createScreen } from '../views/render';
import { FakeCloud, settle } from './fake-cloud';

export interface TestPage {
  app: App;
  cloud: FakeCloud;
  root: HTMLElement;
  click(selector: string): Promise<void>;
  submit(formSelector: string, values: Record<string, string>): Promise<void>;
  text(): string;
}

/** The page started last: its pending draft save must not reach the next test's storage. */
let running: App | undefined;

export async function startTestPage(cloud = new FakeCloud()): Promise<TestPage> {
  if (running) stopDraftSaving(running.drafts);
  document.body.innerHTML = '<div id="app"></div>';
  const root = document.querySelector<HTMLElement>('#app')!;
  const app = await startPage(createScreen, cloud.asClient());
  running = app;
  await settle();
  return {
    app,
    cloud,
    root,
    async click(selector) {
      const element = root.querySelector<HTMLElement>(selector);
      if (!element) throw new Error(`No element ${selector} on screen.`);
      element.click();
      await settle();
    },
    async submit(formSelector, values) {
      const form = root.querySelector<HTMLFormElement>(formSelector);
      if (!form) throw new Error(`No form ${formSelector} on screen.`);
      for (const [name, value] of Object.entries(values)) {
        (form.elements.namedItem(name) as HTMLInputElement).value = value;
      }
      form.dispatchEvent(new Event('submit', { bubbles: true, cancelable: true }));
      await settle();
    },
    text: () => root.textContent ?? '',
  };
}
