#pragma once
// What an integration transaction (rental, sale, development) settled in the
// real-estate modules, read-only: the write-offs linked to the transaction
// the transaction page holds (or, headless, the one named by pCodigoAcerto).
#include <platform/finance/titulos_transacao.h>

class TnKuxDPTransacaoTituloIntegracao : public kux::TnKuxDPTitulosTransacao {
  Q_OBJECT
 public:
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  void Executar() override;
  void ConcluirSemTela() override;
  QString ImprimirResultado() override { return {}; }
  QString PegarTituloForm() const override { return FTitulo; }
  // The person column's caption of the kind shown.
  QString RotuloPessoa() const { return FRotuloPessoa; }

 protected:
  explicit TnKuxDPTransacaoTituloIntegracao(QObject* parent, QString titulo);
  // Fills the grid, emptied, for the office and transaction.
  virtual void Carregar(int escrit, int acerto) = 0;
  QString FTitulo;
  QString FRotuloPessoa;
};

class TnKuxDPTransacaoTituloVenda : public TnKuxDPTransacaoTituloIntegracao {
  Q_OBJECT
 public:
  explicit TnKuxDPTransacaoTituloVenda(QObject* parent = nullptr);
  bool AcrescimoVisivel() const { return FHabilitarCampoAcrescimo; }

 protected:
  void Carregar(int escrit, int acerto) override;

 private:
  void DefinirCampos();
  bool FHabilitarCampoAcrescimo = false;
};

class TnKuxDPTransacaoTituloLocacao : public TnKuxDPTransacaoTituloIntegracao {
  Q_OBJECT
 public:
  explicit TnKuxDPTransacaoTituloLocacao(QObject* parent = nullptr);

 protected:
  void Carregar(int escrit, int acerto) override;
};

class TnKuxDPTransacaoTituloIncorporacao : public TnKuxDPTransacaoTituloIntegracao {
  Q_OBJECT
 public:
  explicit TnKuxDPTransacaoTituloIncorporacao(QObject* parent = nullptr);

 protected:
  void Carregar(int escrit, int acerto) override;
};
