#!/usr/bin/python3
"""Validates every .json file of a folder against the spoiler's JSON Schema.

    check_spoiler_schema.py docs/spoiler.schema.json FOLDER

Uses the jsonschema package (Debian: python3-jsonschema); exits 1 naming
each file and the first error found in it, 0 when all are valid.
"""
import json
import pathlib
import sys

import jsonschema


def main():
    schema = json.loads(pathlib.Path(sys.argv[1]).read_text(encoding='utf-8'))
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    files = sorted(pathlib.Path(sys.argv[2]).glob('*.json'))
    if not files:
        print('no spoiler to check in', sys.argv[2])
        return 1
    failed = 0
    for path in files:
        errors = sorted(validator.iter_errors(json.loads(path.read_text(encoding='utf-8'))), key=str)
        if errors:
            failed += 1
            error = errors[0]
            print(f'{path.name}: {"/".join(map(str, error.absolute_path))}: {error.message}')
    print(f'{len(files) - failed} of {len(files)} spoilers valid')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
