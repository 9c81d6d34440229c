// Reads the build-time settings for the page build: config/settings.json, each
// value overridable by an environment variable of the same name.
import { readFileSync } from 'node:fs';

export interface BuildSettings {
  FLOWKILN_BACKEND_URL: string;
  FLOWKILN_BACKEND_PUBLISHABLE_KEY: string;
  FLOWKILN_SIGNING_ENDPOINT: string;
  FLOWKILN_SIGNING_ORIGIN: string;
  FLOWKILN_PRODUCT_SITE_URL: string;
  FLOWKILN_SIGN_IN_SENDER: string;
}

export function loadBuildSettings(env: NodeJS.ProcessEnv = process.env): BuildSettings {
  const file = JSON.parse(
    readFileSync(new URL('./settings.json', import.meta.url), 'utf8'),
  ) as BuildSettings;
  const settings = { ...file };
  for (const key of Object.keys(file) as (keyof BuildSettings)[]) {
    const override = env[key];
    if (override !== undefined) settings[key] = override;
  }
  return settings;
}
