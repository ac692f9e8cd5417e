#pragma once
// Generated accounting entries of one office and both engines faked: the
// finance library's accounting process, registered here under its name, and
// an accounting engine that records what it is handed.
#include "KuxContabilizacaoKux.h"
#include "test_database.h"

#include <platform/db.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/settings.h>

#include <gtest/gtest.h>

struct GravacaoMotor {
  int criados = 0;
  QList<QList<int>> fontes;
  QList<int> tipos;
  QList<bool> inscFederal;
  bool falhar = false;
  QList<kux::TMensagemContab> mensagens;
};

inline GravacaoMotor& Motor() {
  static GravacaoMotor m;
  return m;
}

class TnMotorGravador : public kux::TnContabilizacaoKux {
 public:
  using TnContabilizacaoKux::TnContabilizacaoKux;
  void Executar() override {
    Motor().fontes << FParametros.fontes;
    Motor().tipos << FParametros.tipo;
    Motor().inscFederal << FInscFederal;
    FMensagens = Motor().mensagens;
    if (Motor().falhar) throw platform::Error(QStringLiteral("Falha do motor contábil."));
  }
};

struct GravacaoFinanceiro {
  int criados = 0;
  QStringList gerar;
  QStringList destino;
};

inline GravacaoFinanceiro& Financeiro() {
  static GravacaoFinanceiro f;
  return f;
}

class TFakeGerarContabilizacao : public platform::TnDMPowerParam {
 public:
  TFakeGerarContabilizacao() { ++Financeiro().criados; }
  void ConfigurarParametros(platform::TnpqPowerParam& p) override {
    TnDMPowerParam::ConfigurarParametros(p);
    for (const char* a : {"pCodigoEscrit", "pDataInicial", "pDataFinal", "pDestino", "pGerar"})
      p.AddParam({.alias = a});
  }
  void Executar() override {
    Financeiro().gerar << Param("pGerar").GetAsString();
    Financeiro().destino << Param("pDestino").GetAsString();
    Msg(platform::TnTipoMensagem::ntMsgAviso, QStringLiteral("Cliente 9 sem conta contábil."));
  }
};

class ContabilKux : public platform::test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &platform::test::AbrirBancoTeste(true);
    for (const char* t : {"KUXLCTOGER", "KUXACERTOCTB", "KUXCONTAPAGARCABCTB", "KUXLCTOCTB", "KUXACERTOCX", "KUXACERTO",
                          "KUXCFGFINANCEIRO", "KUXCFGVENDA", "KUXCFGINCORPORACAO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    platform::Settings::current().setValue("produto", 0);
    Motor() = {};
    Financeiro() = {};
    FAnterior = kux::TnFactoryContabilizacaoKux::Instalar([](const kux::TParametrosContab& p) {
      ++Motor().criados;
      return std::make_unique<TnMotorGravador>(p);
    });
  }
  void TearDown() override {
    kux::TnFactoryContabilizacaoKux::Instalar(FAnterior);
    platform::Settings::current().setValue("produto", 0);
  }

  void contabiliza(const char* tabela, const QVariant& valor, int escrit = 1) {
    FConexao->ExecuteDirect(
        QStringLiteral("insert into %1 (CODIGOESCRIT, CONTABILIZA) values (?, ?)").arg(QLatin1String(tabela)),
        {escrit, valor});
  }

  // A transaction of `finalidade` with one generated entry per value.
  void transacao(int codigo, int finalidade, const QDate& data, std::initializer_list<const char*> valores,
                 bool soDebito = false) {
    FConexao->ExecuteDirect(
        "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
        " DATAHORAALTERACAO) values (1, ?, ?, 1, ?, current_timestamp)",
        {codigo, data, finalidade});
    for (const char* v : valores) {
      const qint64 chave = lancamento(data, v, soDebito);
      FConexao->ExecuteDirect("insert into KUXACERTOCTB (CODIGOESCRIT, CODIGOACERTO, KUXCHAVELCTOCTB) values (1, ?, ?)",
                              {codigo, chave});
    }
  }

  qint64 lancamento(const QDate& data, const char* valor, bool soDebito = false) {
    const qint64 chave = ++FChave;
    FConexao->ExecuteDirect(
        "insert into KUXLCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB, CODIGOORIGLCTOCTB,"
        " CHAVEORIGEM, TIPOGERACAO, DOCUMENTOLCTOCTB, DATALCTOCTB, CONTADEBITO, CONTACREDITO, VALORLCTOCTB)"
        " values (?, 1, 1, 1, 'FN', 'x', 2, 'doc', ?, 110, ?, ?)",
        {chave, data, soDebito ? 0 : 210, platform::Decimal::parseBr(QString::fromLatin1(valor)).toVariant()});
    FConexao->ExecuteDirect(
        "insert into KUXLCTOGER (KUXCHAVELCTOCTB, SEQLCTOGER, LADOLCTOGER, CODIGOCENTROCUSTO, PERCENTUALCC,"
        " VALORLCTOGER) values (?, 1, 'D', 1, 100, ?)",
        {chave, platform::Decimal::parseBr(QString::fromLatin1(valor)).toVariant()});
    return chave;
  }

  int contar(const char* tabela) {
    return static_cast<int>(platform::nDMSQLDataSet().PegarQtdRegistro(QLatin1String(tabela), "*", ""));
  }

  kux::TnFactoryContabilizacaoKux::Fabrica FAnterior;
  qint64 FChave = 1000;
};
