#pragma once
// The program run headless over a copy of a test's database: the case writes
// its rows in process, then the file is copied (closed for the copy, the
// test's own connection opened again) into the program's folder. Each run
// logs in as the administrator, offscreen, with its reports in a folder of
// their own.
#include <platform/db.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "programa_sem_tela.h"
#include "test_database.h"

class ProgramaModelo {
 public:
  explicit ProgramaModelo(const QString& programa) : FPrograma(programa) {
    FRelatorios = FPrograma.caminho(QStringLiteral("relatorios"));
    QDir().mkpath(FRelatorios);
    FPrograma.ambiente(QStringLiteral("ZULI_REPORT_DIR"), FRelatorios);
    FPrograma.ambiente(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  }

  // The test's database as it stands now, under that name in the folder.
  void copiarBanco(platform::TnDMConexao& conexao, const QString& nome) {
    ASSERT_TRUE(FPrograma.valido()) << FPrograma.erro().toStdString();
    const platform::ConnectionSettings config = conexao.settings();
    conexao.close();
    FBanco = caminho(nome);
    ASSERT_TRUE(QFile::copy(platform::test::CaminhoBancoTeste(), FBanco));
    conexao.open(config);
  }
  // The settings file with the product alone, as a user's first one.
  void produto(int produto) const {
    QFile ini(FPrograma.configuracao());
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QStringLiteral("[General]\nproduto=%1\n").arg(produto).toUtf8());
  }
  platform::test::Saida rodar(const QStringList& args) const { return FPrograma.rodar(FBanco, args, 120000); }

  QString caminho(const QString& nome) const { return FPrograma.caminho(nome); }
  // A file the case hands to the program, in its folder.
  QString arquivo(const QString& nome, const QByteArray& texto) const {
    const QString caminho = this->caminho(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
    return caminho;
  }
  const QString& relatorios() const { return FRelatorios; }
  const QString& banco() const { return FBanco; }
  void usarBanco(const QString& nome) { FBanco = caminho(nome); }
  void ambiente(const QString& nome, const QString& valor) { FPrograma.ambiente(nome, valor); }

 private:
  platform::test::ProgramaSemTela FPrograma;
  QString FRelatorios, FBanco;
};
