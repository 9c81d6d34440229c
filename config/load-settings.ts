// Reads the build-time settings for the page build: config/settings.json (or the
// file named by FLOWKILN_SETTINGS_FILE), each value overridable by an
// environment variable of the same name.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const SETTING_NAMES = [
  'FLOWKILN_BACKEND_URL',
  'FLOWKILN_BACKEND_PUBLISHABLE_KEY',
  'FLOWKILN_SIGNING_ENDPOINT',
  'FLOWKILN_SIGNING_ORIGIN',
  'FLOWKILN_PRODUCT_SITE_URL',
  'FLOWKILN_SIGN_IN_SENDER',
] as const;

export type BuildSettings = Record<(typeof SETTING_NAMES)[number], string>;

const configDir = fileURLToPath(new URL('.', import.meta.url));

export function loadBuildSettings(env: NodeJS.ProcessEnv = process.env): BuildSettings {
  const file = env.FLOWKILN_SETTINGS_FILE
    ? resolve(env.FLOWKILN_SETTINGS_FILE)
    : resolve(configDir, 'settings.json');
  const values = JSON.parse(readFileSync(file, 'utf8')) as Partial<BuildSettings>;
  const settings = {} as BuildSettings;
  for (const name of SETTING_NAMES) {
    const value = env[name] ?? values[name] ?? '';
    // A release build must not silently ship an empty address or key.
    if (value === '') throw new Error(`The build setting ${name} is not set.`);
    settings[name] = value;
  }
  return settings;
}
