// The application in the page: its state and operations drawn by the views.
import type { App } from './app/app';
import { startPage } from './app/start';
import { createScreen } from './views/render';

export function openPage(): Promise<App> {
  return startPage(createScreen);
}
